#include "platform/replaced_file_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "platform/descriptor_io_posix.h"
#include "platform/errno_mapping_posix.h"
#include "platform/leftover_removal_posix.h"
#include "platform/replacement_name.h"

namespace trivert {
namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMostLinks = 40;

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The name the last symbolic link of `path` leads to; `path` itself when it
// is none.
std::string followed(const std::string& path) {
  std::string at = path;
  for (int link = 0; link < kMostLinks; ++link) {
    char target[4096];
    const ssize_t length = ::readlink(at.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) return at;
    const std::string_view next(target, static_cast<std::size_t>(length));
    at = next.front() == '/' ? std::string(next) : folder_of(at).append(next);
  }
  return at;
}

bool replaceable(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_nlink == 1;
}

// The old file's owner, group and permission bits, as far as the system
// lets this user give them; what it refuses stays as made.
void take_over(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)ignored;
  }
  const int ignored = ::fchmod(fd, old.st_mode & 07777);
  (void)ignored;
}

OpenResult refused_locked(int fresh, int old) {
  for (const int fd : {fresh, old}) {
    if (fd >= 0) ::close(fd);
  }
  return {nullptr, PlatformError::kLocked, false};
}

// The new file: created, or taken over when a run that was killed left it.
// Only a file this user owns, of one link, is taken; nothing else of that
// name is touched. -1 when the folder refuses it or it cannot be taken.
// `left` tells whether it holds bytes of its own.
int fresh_file(const std::string& name, bool& left) {
  const int fd =
      open_retrying(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | kAlwaysOpenFlags, 0666);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !replaceable(status) || status.st_uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  left = status.st_size > 0;
  return fd;
}

}  // namespace

PosixReplacingFile::PosixReplacingFile(int fresh, int old, std::string fresh_path,
                                       std::string target_path)
    : PosixFile(fresh, false, TerminalFiles::kStayAsTheyAre),
      old_(old),
      fresh_path_(std::move(fresh_path)),
      target_path_(std::move(target_path)) {}

PosixReplacingFile::~PosixReplacingFile() { PosixReplacingFile::close(); }

// Removed while still locked, so that no other run takes a file on its way
// out for its own.
PlatformError PosixReplacingFile::close() {
  if (!kept_ && !removed_) {
    const LeftoverRemoval::Held held;
    ::unlink(fresh_path_.c_str());
    LeftoverRemoval::forget();
    removed_ = true;
  }
  const PlatformError closed = PosixFile::close();
  for (int* fd : {&spare_, &old_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  return closed;
}

// The first descriptor is closed before the rename, a second one keeping the
// lock, so that a failure a file system tells only at close (NFS) keeps the
// old file.
PlatformError PosixReplacingFile::keep() {
  if (kept_ || removed_ || descriptor() < 0) return PlatformError::kNone;
  spare_ = ::fcntl(descriptor(), F_DUPFD_CLOEXEC, 0);
  if (spare_ < 0) return transfer_error(errno);
  if (const PlatformError closed = PosixFile::close(); closed != PlatformError::kNone) {
    return closed;
  }
  const LeftoverRemoval::Held held;
  if (::rename(fresh_path_.c_str(), target_path_.c_str()) != 0) return transfer_error(errno);
  LeftoverRemoval::forget();
  kept_ = true;
  return PlatformError::kNone;
}

std::optional<FileIdentity> PosixReplacingFile::identity() const {
  if (old_ >= 0) return identity_of_descriptor(old_);
  if (spare_ >= 0) return identity_of_descriptor(spare_);
  return PosixFile::identity();
}

std::optional<OpenResult> open_replacing(const std::string& path) {
  const std::string target = followed(path);
  struct stat status {};
  const bool existed = ::stat(target.c_str(), &status) == 0;
  if (existed ? !replaceable(status) : (errno != ENOENT || target != path)) return std::nullopt;
  int old = -1;
  if (existed) {
    old = open_retrying(target.c_str(), O_WRONLY | kAlwaysOpenFlags);
    if (old < 0) return std::nullopt;
    if (lock_refused(old, LOCK_EX)) return refused_locked(-1, old);
    if (::fstat(old, &status) != 0 || !replaceable(status)) {
      ::close(old);
      return std::nullopt;
    }
  }
  const std::string fresh_path = replacement_name(target, std::string_view("/"));
  const LeftoverRemoval::Held held;
  bool left = false;
  const int fresh = fresh_file(fresh_path, left);
  if (fresh < 0) {
    if (old >= 0) ::close(old);
    return std::nullopt;
  }
  if (lock_refused(fresh, LOCK_EX)) return refused_locked(fresh, old);
  // Only a leftover is cut: on ext4 a cut to length zero has the close wait
  // for the whole file to be written out.
  if ((left && ::ftruncate(fresh, 0) != 0) || !LeftoverRemoval::note(fresh_path.c_str())) {
    ::unlink(fresh_path.c_str());
    ::close(fresh);
    if (old >= 0) ::close(old);
    return std::nullopt;
  }
  if (existed) take_over(fresh, status);
  return OpenResult{std::make_unique<PosixReplacingFile>(fresh, old, fresh_path, target),
                    PlatformError::kNone, existed};
}

}  // namespace trivert
