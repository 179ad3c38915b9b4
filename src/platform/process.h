#pragma once

namespace trivert {

// The process itself: pausing and ending, and the processors it may run on.
class Process {
 public:
  virtual ~Process() = default;

  // How many processors the process may run on now, one at least: work
  // that can be shared between threads is shared only where there are
  // processors for them.
  virtual unsigned processors() const = 0;

  virtual void pause_milliseconds(int milliseconds) = 0;
  // Ends the process with the status. Never returns.
  [[noreturn]] virtual void exit(int status) = 0;
};

}  // namespace trivert
