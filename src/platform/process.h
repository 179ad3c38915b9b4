#pragma once

namespace trivert {

// The process itself: pausing and ending.
class Process {
 public:
  virtual ~Process() = default;

  virtual void pause_milliseconds(int milliseconds) = 0;
  // Ends the process with the status. Never returns.
  [[noreturn]] virtual void exit(int status) = 0;
};

}  // namespace trivert
