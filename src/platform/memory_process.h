#pragma once

#include <vector>

#include "platform/process.h"

namespace trivert {

// Thrown by MemoryProcess::exit so that a test can see how the program ended.
// It exists only in tests; the program itself ends the process.
struct ProcessExited {
  int status;
};

class MemoryProcess : public Process {
 public:
  void pause_milliseconds(int milliseconds) override { pauses.push_back(milliseconds); }
  [[noreturn]] void exit(int status) override { throw ProcessExited{status}; }

  std::vector<int> pauses;
};

}  // namespace trivert
