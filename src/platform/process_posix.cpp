#include "platform/process_posix.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <thread>

namespace trivert {

// Those the process is allowed (as taskset or a container sets them), not
// all the machine has; past the set's room, the machine's count.
unsigned PosixProcess::processors() const {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
  }
  return std::max(1U, std::thread::hardware_concurrency());
}

// A signal cuts the sleep short; the rest is slept after it.
void PosixProcess::pause_milliseconds(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void PosixProcess::exit(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  terminal_.restore();
  std::_Exit(status);
}

}  // namespace trivert
