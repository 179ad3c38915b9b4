#pragma once

#include "platform/terminal.h"

namespace trivert {

// A terminal that speaks UTF-8 both ways, seen as one whose keyboard gives
// the program's 8-bit characters. Each character typed is read as its code
// page 437 byte; one the code page lacks, and every byte that belongs to no
// whole character (a sequence broken off by a pause of 50 ms or by another
// byte, a stray or impossible byte), is not taken and sounds the bell on the
// screen, the byte that broke a sequence off being read next. Bytes below
// 128 pass as they are, escape sequences included. The break signal during
// a character drops it. Everything else is the terminal's, borrowed and
// unchanged (the screen's bytes are already UTF-8). Raises nothing.
class Utf8Terminal : public Terminal {
 public:
  explicit Utf8Terminal(Terminal& terminal) : terminal_(terminal) {}

  bool present() const override { return terminal_.present(); }
  bool has_keyboard() const override { return terminal_.has_keyboard(); }
  int rows() const override { return terminal_.rows(); }
  bool enter_raw_mode() override { return terminal_.enter_raw_mode(); }
  void restore() override { terminal_.restore(); }
  void set_resting_row(int row) override { terminal_.set_resting_row(row); }
  void write(std::string_view bytes) override { terminal_.write(bytes); }
  ByteRead read_byte(int timeout_ms) override;
  void discard_typed_ahead() override { terminal_.discard_typed_ahead(); }
  void watch_break(bool on) override { terminal_.watch_break(on); }
  void on_continued(const std::function<void()>& redraw) override {
    terminal_.on_continued(redraw);
  }

 private:
  struct Character;
  Character character(unsigned char first);

  Terminal& terminal_;
};

}  // namespace trivert
