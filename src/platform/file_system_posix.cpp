#include "platform/file_system_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/code_page_437.h"
#include "platform/errno_mapping_posix.h"
#include "platform/file_posix.h"

namespace trivert {
namespace {

constexpr int kAlways = O_CLOEXEC | O_NOCTTY;

int open_retrying(const std::string& path, int flags, mode_t mode = 0) {
  for (;;) {
    int fd = ::open(path.c_str(), flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

OpenResult refused(PlatformError reason) { return {nullptr, reason, false}; }

OpenResult closed_refusing(int fd, PlatformError reason) {
  ::close(fd);
  return refused(reason);
}

bool is_folder(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

// O_NONBLOCK lets the open itself return at once; reads wait as usual again.
bool make_blocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

// A file-size limit then cuts a write short (EFBIG) instead of killing us.
PosixFileSystem::PosixFileSystem(TerminalFiles terminals, TypedNames names)
    : terminals_(terminals), names_(names) {
  ::signal(SIGXFSZ, SIG_IGN);
}

OpenResult PosixFileSystem::opened(int fd, bool existed) const {
  return {std::make_unique<PosixFile>(fd, false, terminals_), PlatformError::kNone, existed};
}

// A descriptor of its own, so that closing the file leaves the stream open
// for whatever the process still writes to it.
std::unique_ptr<File> PosixFileSystem::standard_stream(int fd) const {
  int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return nullptr;
  return std::make_unique<PosixFile>(own, true, terminals_);
}

OpenResult PosixFileSystem::open_for_reading(const std::string& path) {
  int fd = open_retrying(path, O_RDONLY | O_NONBLOCK | kAlways);
  if (fd < 0) return refused(open_error(errno, path, Opening::kForReading));
  if (is_folder(fd)) return closed_refusing(fd, PlatformError::kIsFolder);
  if (!make_blocking(fd)) return closed_refusing(fd, open_error(errno, path, Opening::kForReading));
  return opened(fd, true);
}

// The existing file is opened as it is; only a missing one is created, and
// O_EXCL makes sure a file that appears meanwhile is not taken for new.
OpenResult PosixFileSystem::open_for_writing(const std::string& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = open_retrying(path, O_WRONLY | kAlways);
    if (fd >= 0) return opened(fd, true);
    if (errno != ENOENT) return refused(open_error(errno, path, Opening::kForWriting));
    fd = open_retrying(path, O_WRONLY | O_CREAT | O_EXCL | kAlways, 0666);
    if (fd >= 0) return opened(fd, false);
    if (errno != EEXIST) return refused(open_error(errno, path, Opening::kForWriting));
  }
  // Only a dangling symbolic link keeps both opens failing.
  return refused(PlatformError::kFileMissing);
}

std::unique_ptr<File> PosixFileSystem::open_standard_output() {
  return standard_stream(STDOUT_FILENO);
}

std::unique_ptr<File> PosixFileSystem::open_standard_input() {
  return standard_stream(STDIN_FILENO);
}

std::optional<std::string> PosixFileSystem::current_directory() {
  std::string buffer(256, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

DriveFolder PosixFileSystem::current_folder(char drive) {
  if (drive != current_drive()) return {{}, PlatformError::kNoSuchUnit};
  std::optional<std::string> directory = current_directory();
  if (!directory) return {{}, PlatformError::kOther};
  return {*directory, PlatformError::kNone};
}

// A bare "C:" is the working directory itself.
std::optional<std::string> PosixFileSystem::path_on_drive(char drive, std::string_view path) {
  if (drive != current_drive()) return std::nullopt;
  if (path.empty()) return ".";
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  if (names_ == TypedNames::kInCodePage437) return utf8_from_code_page_437(result);
  return result;
}

std::optional<FileIdentity> PosixFileSystem::identity_of(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace trivert
