#include "platform/file_system_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/break_signal_posix.h"
#include "platform/code_page_437.h"
#include "platform/descriptor_io_posix.h"
#include "platform/errno_mapping_posix.h"
#include "platform/file_posix.h"
#include "platform/replaced_file_posix.h"

namespace trivert {
namespace {

OpenResult refused(PlatformError reason) { return {nullptr, reason, false}; }

OpenResult closed_refusing(int fd, PlatformError reason) {
  ::close(fd);
  return refused(reason);
}

mode_t kind_of(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

// A FIFO opened without waiting reads as empty until its first writer
// comes: wait, as a blocking open and the first read would, until data is
// there or a writer has come and gone. Only the dialogue's break (SIGINT
// while watched) ends the wait early; elsewhere SIGINT acts as for any
// command.
PlatformError wait_for_writer(int fd, bool break_ends_wait,
                              const std::function<void(bool)>& keyboard_break) {
  if (break_ends_wait) BreakSignal::watch(true);
  if (break_ends_wait && keyboard_break) keyboard_break(true);
  PlatformError result = PlatformError::kNone;
  for (;;) {
    pollfd watched[2] = {{fd, POLLIN, 0}, {BreakSignal::wake_fd(), POLLIN, 0}};
    int ready = ::poll(watched, break_ends_wait ? 2 : 1, -1);
    if (break_ends_wait && BreakSignal::take()) {
      result = PlatformError::kInterrupted;
      break;
    }
    if (ready > 0 && watched[0].revents != 0) break;
    if (ready < 0 && errno != EINTR) break;
  }
  if (break_ends_wait && keyboard_break) keyboard_break(false);
  if (break_ends_wait) BreakSignal::watch(false);
  return result;
}

// O_NONBLOCK lets the open itself return at once; reads wait as usual again.
bool make_blocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

// A file-size limit then cuts a write short (EFBIG) instead of killing us.
PosixFileSystem::PosixFileSystem(TerminalFiles terminals, TypedNames names, Outputs outputs)
    : terminals_(terminals), names_(names), outputs_(outputs) {
  ::signal(SIGXFSZ, SIG_IGN);
}

OpenResult PosixFileSystem::opened(int fd, bool existed) const {
  return {std::make_unique<PosixFile>(fd, false, terminals_), PlatformError::kNone, existed};
}

// A descriptor of its own, so that closing the file leaves the stream open
// for whatever the process still writes to it.
std::unique_ptr<File> PosixFileSystem::standard_stream(int fd, bool always_device) const {
  int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return nullptr;
  return std::make_unique<PosixFile>(own, always_device, terminals_);
}

OpenResult PosixFileSystem::open_for_reading(const std::string& path) {
  return open_reading(path, true);
}

OpenResult PosixFileSystem::open_for_reading_at_once(const std::string& path) {
  return open_reading(path, false);
}

OpenResult PosixFileSystem::open_reading(const std::string& path, bool wait_for_a_writer) {
  int fd = open_retrying(path.c_str(), O_RDONLY | O_NONBLOCK | kAlwaysOpenFlags);
  if (fd < 0) return refused(open_error(errno, path, Opening::kForReading));
  const mode_t kind = kind_of(fd);
  if (kind == S_IFDIR) return closed_refusing(fd, PlatformError::kIsFolder);
  if (kind == S_IFREG && lock_refused(fd, LOCK_SH)) {
    return closed_refusing(fd, PlatformError::kLocked);
  }
  if (kind == S_IFIFO && wait_for_a_writer) {
    const PlatformError waited =
        wait_for_writer(fd, terminals_ == TerminalFiles::kMayGoRaw, keyboard_break_);
    if (waited != PlatformError::kNone) return closed_refusing(fd, waited);
  }
  if (!make_blocking(fd)) return closed_refusing(fd, open_error(errno, path, Opening::kForReading));
  return opened(fd, true);
}

OpenResult PosixFileSystem::open_for_writing(const std::string& path) {
  if (outputs_ == Outputs::kReplacedWhole) {
    if (std::optional<OpenResult> beside = open_replacing(path)) return std::move(*beside);
  }
  return open_in_place(path);
}

// The existing file is opened as it is; only a missing one is created, and
// O_EXCL makes sure a file that appears meanwhile is not taken for new. The
// lock comes before anything is written or cut. A file this run created but
// could not lock was opened by another run in between: it is that run's, so
// it stays.
OpenResult PosixFileSystem::open_in_place(const std::string& path) const {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = open_retrying(path.c_str(), O_WRONLY | kAlwaysOpenFlags);
    if (fd >= 0) return locked_for_writing(fd, true);
    if (errno != ENOENT) return refused(open_error(errno, path, Opening::kForWriting));
    fd = open_retrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kAlwaysOpenFlags, 0666);
    if (fd >= 0) return locked_for_writing(fd, false);
    if (errno != EEXIST) return refused(open_error(errno, path, Opening::kForWriting));
  }
  // Only a dangling symbolic link keeps both opens failing: a name that
  // cannot be followed to a file, wherever it points.
  return refused(PlatformError::kPathMissing);
}

OpenResult PosixFileSystem::locked_for_writing(int fd, bool existed) const {
  if (kind_of(fd) == S_IFREG && lock_refused(fd, LOCK_EX)) {
    return closed_refusing(fd, PlatformError::kLocked);
  }
  return opened(fd, existed);
}

bool PosixFileSystem::names_device(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// Standard output is a device whatever it is redirected to: it is never cut,
// so that >> appends.
std::unique_ptr<File> PosixFileSystem::open_standard_output() {
  return standard_stream(STDOUT_FILENO, true);
}

// What standard input is decides its kind: redirected from a regular file it
// is read as that file is, a pipe or a terminal is a device.
std::unique_ptr<File> PosixFileSystem::open_standard_input() {
  return standard_stream(STDIN_FILENO, false);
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
