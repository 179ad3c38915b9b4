#pragma once

#include <cstddef>

namespace trivert {

// Plain reads and writes on a file descriptor that ride over signals
// (EINTR) so that callers see only real results.

struct DescriptorTransfer {
  std::size_t count = 0;
  int error_number = 0;  // errno of the call that stopped the transfer, or 0
};

// Writes until every byte is out or a write fails; a failure after some bytes
// went out still reports those bytes.
DescriptorTransfer write_fully(int fd, const char* bytes, std::size_t size);

// One read() of at most `size` bytes; 0 bytes is the end of the data.
DescriptorTransfer read_once(int fd, char* into, std::size_t size);

// Reads a non-blocking descriptor empty (a wake-up pipe); whether it held
// anything.
bool drain(int fd);

}  // namespace trivert
