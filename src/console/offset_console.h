#pragma once

#include <string_view>

namespace trivert {

// What the conversion's offset question needs of the console: a question of
// a number and the empty line after it. The console dialogue provides it;
// the command line answers it with the offset it was given.
class OffsetConsole {
 public:
  virtual ~OffsetConsole() = default;
  // Asks until the answer is a number; raises 62 when redirected input runs out.
  virtual float ask_number(std::string_view prompt) = 0;
  virtual void show_line(std::string_view text) = 0;
};

}  // namespace trivert
