#include "platform/process_posix.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

namespace trivert {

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
