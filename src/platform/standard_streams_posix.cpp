#include "platform/standard_streams_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/break_signal_posix.h"
#include "platform/descriptor_io_posix.h"
#include "platform/errno_mapping_posix.h"

namespace trivert {

// A reader that goes away from a piped standard output must not end the run
// before the scene file is written out and closed: such writes fail quietly.
PosixStandardStreams::PosixStandardStreams(BrokenPipe broken_pipe)
    : input_console_(::isatty(STDIN_FILENO) == 1), output_console_(::isatty(STDOUT_FILENO) == 1) {
  if (broken_pipe == BrokenPipe::kIgnored) ::signal(SIGPIPE, SIG_IGN);
}

// A read restarts after the signal, so the break pipe is watched beside
// standard input, as for the keyboard. An input that cannot be waited on is
// left for the read to tell.
ByteRead PosixStandardStreams::read_input_byte() {
  for (;;) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {BreakSignal::wake_fd(), POLLIN, 0}};
    int ready = ::poll(watched, 2, -1);
    if (BreakSignal::take()) return {ReadStatus::kInterrupt, 0};
    if (ready > 0 && watched[0].revents != 0) break;
    if (ready < 0 && errno != EINTR) break;
  }
  char byte = 0;
  DescriptorTransfer moved = read_once(STDIN_FILENO, &byte, 1);
  if (moved.count == 1) return {ReadStatus::kByte, static_cast<unsigned char>(byte)};
  return {ReadStatus::kClosed, 0};
}

void PosixStandardStreams::write_output(std::string_view bytes) {
  const DescriptorTransfer moved = write_fully(STDOUT_FILENO, bytes.data(), bytes.size());
  if (moved.count == bytes.size() || output_error_ != PlatformError::kNone) return;
  output_error_ =
      moved.error_number != 0 ? transfer_error(moved.error_number) : PlatformError::kNoSpace;
}

// A descriptor that is not open has no flags to tell.
void PosixStandardStreams::hold_closed_streams() {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = ::open("/dev/null", fd == STDOUT_FILENO ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
    if (fd == STDOUT_FILENO) output_closed_ = true;
  }
}

void PosixStandardStreams::write_error(std::string_view bytes) {
  write_fully(STDERR_FILENO, bytes.data(), bytes.size());
}

}  // namespace trivert
