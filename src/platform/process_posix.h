#pragma once

#include "platform/process.h"
#include "platform/terminal.h"

namespace trivert {

// Pausing and ending the running process. exit() flushes the C++ and C
// streams and puts the terminal back when it is still raw; it does not run
// destructors, so the program closes its files before it asks to end.
// Borrows the terminal, which must outlive it.
class PosixProcess : public Process {
 public:
  explicit PosixProcess(Terminal& terminal) : terminal_(terminal) {}

  void pause_milliseconds(int milliseconds) override;
  [[noreturn]] void exit(int status) override;

 private:
  Terminal& terminal_;
};

}  // namespace trivert
