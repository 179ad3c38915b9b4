#include "platform/process_win32.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace trivert {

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
