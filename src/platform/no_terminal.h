#pragma once

#include "platform/terminal.h"

namespace trivert {

// The terminal of a program that never talks to one: no screen, no keyboard,
// and nothing it does reaches a device. The run from a script uses it, so
// that the terminal it was started from keeps its settings and its screen.
class NoTerminal : public Terminal {
 public:
  bool present() const override { return false; }
  bool has_keyboard() const override { return false; }
  int rows() const override { return 0; }
  bool enter_raw_mode() override { return true; }
  void restore() override {}
  void set_resting_row(int) override {}
  void write(std::string_view) override {}
  ByteRead read_byte(int) override { return {ReadStatus::kClosed, 0}; }
  void discard_typed_ahead() override {}
  void watch_break(bool) override {}
};

}  // namespace trivert
