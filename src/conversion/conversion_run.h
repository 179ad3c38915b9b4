#pragma once

#include "platform/platform.h"

namespace trivert {

// One start of the program: the banner, the three questions, opening both
// files, the header copy, one conversion mode and the closing sequence. Every
// failure before the trap is armed, and every failure of the closing
// sequence, ends the run with the failure report.
class ConversionRun {
 public:
  explicit ConversionRun(Platform& platform) : platform_(platform) {}

  // Performs the whole run; ends the process and never returns.
  [[noreturn]] void run();

 private:
  Platform& platform_;
};

}  // namespace trivert
