/*
 * Counts processors, sleeps and ends the process through Windows calls; ending flushes the streams
 * itself because _Exit does not.
 */
#include "platform/process_win32.h"

#include <windows.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace trivert {

// Those the process is allowed, of its processor group.
unsigned Win32Process::processors() const {
  DWORD_PTR allowed = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &allowed, &system) == 0 || allowed == 0) {
    return 1;
  }
  // One bit stands for one processor, so a mask of binary 1011 gives 3.
  return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(allowed)));
}

void Win32Process::pause_milliseconds(int milliseconds) {
  // A negative count would become a huge unsigned wait.
  if (milliseconds > 0) ::Sleep(static_cast<DWORD>(milliseconds));
}

void Win32Process::exit(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  terminal_.restore();
  std::_Exit(status);
}

}  // namespace trivert
