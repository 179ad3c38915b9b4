#include "platform/descriptor_io_posix.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace trivert {

DescriptorTransfer write_fully(int fd, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t moved = ::write(fd, bytes + done, size - done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0) return {done, errno};
    // Without this a write that moves nothing would loop forever; the short count goes back with
    // error 0.
    if (moved == 0) break;
    done += static_cast<std::size_t>(moved);
  }
  return {done, 0};
}

DescriptorTransfer read_once(int fd, char* into, std::size_t size) {
  for (;;) {
    ssize_t moved = ::read(fd, into, size);
    if (moved >= 0) return {static_cast<std::size_t>(moved), 0};
    if (errno != EINTR) return {0, errno};
  }
}

int open_retrying(const char* path, int flags, mode_t mode) {
  for (;;) {
    const int fd = ::open(path, flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

bool lock_refused(int fd, int how) {
  for (;;) {
    if (::flock(fd, how | LOCK_NB) == 0) return false;
    if (errno != EINTR) return errno == EWOULDBLOCK;
  }
}

bool drain(int fd) {
  char bytes[64];
  bool any = false;
  while (fd >= 0 && ::read(fd, bytes, sizeof bytes) > 0) any = true;
  return any;
}

}  // namespace trivert
