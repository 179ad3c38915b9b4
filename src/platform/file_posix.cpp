#include "platform/file_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_io_posix.h"
#include "platform/errno_mapping_posix.h"

namespace trivert {
namespace {

bool is_regular(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

PosixFile::PosixFile(int fd, bool always_device, TerminalFiles terminals)
    : fd_(fd), device_(always_device || !is_regular(fd)), terminals_(terminals) {}

PosixFile::~PosixFile() {
  if (fd_ >= 0) PosixFile::close();
}

Transfer PosixFile::read(char* into, std::size_t size) {
  DescriptorTransfer moved = read_once(fd_, into, size);
  if (moved.error_number != 0) return {0, transfer_error(moved.error_number)};
  return {moved.count, PlatformError::kNone};
}

// A failure after some bytes went out is reported as the short count: the
// caller takes fewer bytes than given as a full disk.
Transfer PosixFile::write(const char* bytes, std::size_t size) {
  if (size == 0) return {};
  DescriptorTransfer moved = write_fully(fd_, bytes, size);
  if (moved.count == 0 && moved.error_number != 0) {
    return {0, transfer_error(moved.error_number)};
  }
  return {moved.count, PlatformError::kNone};
}

PlatformError PosixFile::truncate() {
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) < 0) return transfer_error(errno);
  return PlatformError::kNone;
}

// The descriptor is gone whatever close() says, so it is never retried.
PlatformError PosixFile::close() {
  if (fd_ < 0) return PlatformError::kNone;
  restore_terminal();
  int result = ::close(fd_);
  int error_number = errno;
  fd_ = -1;
  return result == 0 ? PlatformError::kNone : transfer_error(error_number);
}

PlatformError PosixFile::set_raw_mode() {
  if (terminals_ == TerminalFiles::kStayAsTheyAre) return PlatformError::kNone;
  if (saved_terminal_ || !::isatty(fd_)) return PlatformError::kNone;
  termios settings{};
  if (::tcgetattr(fd_, &settings) != 0) return transfer_error(errno);
  termios raw = settings;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(fd_, TCSADRAIN, &raw) != 0) return transfer_error(errno);
  saved_terminal_ = settings;
  return PlatformError::kNone;
}

void PosixFile::restore_terminal() {
  if (saved_terminal_) ::tcsetattr(fd_, TCSADRAIN, &*saved_terminal_);
  saved_terminal_.reset();
}

std::optional<FileIdentity> PosixFile::identity() const { return identity_of_descriptor(fd_); }

std::optional<FileIdentity> identity_of_descriptor(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

// Writing at an offset: pwrite leaves the descriptor's position alone. A
// device refuses as every other File does, whatever its descriptor allows.
Transfer PosixFile::write_at(std::uint64_t offset, const char* bytes, std::size_t size) {
  if (device_) return File::write_at(offset, bytes, size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t moved =
        ::pwrite(fd_, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0 && done == 0) return {0, transfer_error(errno)};
    if (moved <= 0) break;
    done += static_cast<std::size_t>(moved);
  }
  return {done, PlatformError::kNone};
}

}  // namespace trivert
