#pragma once

#include "platform/process.h"
#include "platform/terminal.h"

namespace trivert {

// Pausing and ending the running process. exit() flushes the C++ and C
// streams and puts the console back when it is still raw; it does not run
// destructors, so the program closes its files before it asks to end.
// Borrows the terminal, which must outlive it.
class Win32Process : public Process {
 public:
  explicit Win32Process(Terminal& terminal) : terminal_(terminal) {}

  void pause_milliseconds(int milliseconds) override;
  [[noreturn]] void exit(int status) override;

 private:
  Terminal& terminal_;
};

}  // namespace trivert
