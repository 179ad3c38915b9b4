#pragma once

#include <fcntl.h>
#include <sys/types.h>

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

// The flags every open of this program adds: no descriptor leaks into a
// child, and no terminal becomes the controlling one.
inline constexpr int kAlwaysOpenFlags = O_CLOEXEC | O_NOCTTY;

// open(), again when a signal interrupted it; -1 with errno on failure.
int open_retrying(const char* path, int flags, mode_t mode = 0);

// Runs of this program keep out of each other's files: readers share a
// file (LOCK_SH), a writer has it alone (LOCK_EX). Whether a lock held
// elsewhere refuses the lock `how`; a file system that keeps no locks is
// used without one.
bool lock_refused(int fd, int how);

// Reads a non-blocking descriptor empty (a wake-up pipe); whether it held
// anything.
bool drain(int fd);

}  // namespace trivert
