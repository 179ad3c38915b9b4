#include "platform/standard_streams_posix.h"

#include <unistd.h>

#include <csignal>

#include "platform/descriptor_io_posix.h"

namespace trivert {

// A reader that goes away from a piped standard output must not end the run
// before the scene file is written out and closed: such writes fail quietly.
PosixStandardStreams::PosixStandardStreams()
    : input_console_(::isatty(STDIN_FILENO) == 1), output_console_(::isatty(STDOUT_FILENO) == 1) {
  ::signal(SIGPIPE, SIG_IGN);
}

ByteRead PosixStandardStreams::read_input_byte() {
  char byte = 0;
  DescriptorTransfer moved = read_once(STDIN_FILENO, &byte, 1);
  if (moved.count == 1) return {ReadStatus::kByte, static_cast<unsigned char>(byte)};
  return {ReadStatus::kClosed, 0};
}

void PosixStandardStreams::write_output(std::string_view bytes) {
  write_fully(STDOUT_FILENO, bytes.data(), bytes.size());
}

}  // namespace trivert
