#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace trivert {

// A scripted keyboard and a recording screen device for tests.
// type() queues bytes as if typed; pause() marks a gap in typing, which ends
// a timed wait with kTimeout and bounds what discard_typed_ahead() drops;
// interrupt() queues the break signal. When the script runs out, a timed
// wait gives kTimeout and an untimed one kClosed. Built with `present` false
// it is no terminal at all; keyboard_without_screen() gives the keyboard
// alone.
class MemoryTerminal : public Terminal {
 public:
  explicit MemoryTerminal(int rows = 25, bool present = true)
      : rows_(rows), present_(present), keyboard_(present) {}
  static MemoryTerminal keyboard_without_screen() {
    MemoryTerminal keyboard(25, false);
    keyboard.keyboard_ = true;
    return keyboard;
  }

  void type(std::string_view bytes);
  // A console on which the modes cannot be set: enter_raw_mode() refuses.
  void refuse_raw_mode() { refuses_raw_mode_ = true; }
  void pause();
  void interrupt();
  // The program stopped and continued: what a wait for a byte then does,
  // had now.
  void continue_program() {
    if (redraw_) redraw_();
  }
  // Types each piece in turn, pausing where a piece is kPause: keys typed
  // together and the gaps between them.
  static constexpr std::string_view kPause = "<pause>";
  void type_script(const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
      if (piece == kPause) {
        pause();
      } else {
        type(piece);
      }
    }
  }

  // Everything written to the terminal, in order.
  const std::string& written() const { return written_; }
  void clear_written() { written_.clear(); }
  bool raw() const { return raw_; }
  int restores() const { return restores_; }
  int discards() const { return discards_; }
  bool watching_break() const { return watching_; }
  int resting_row() const { return resting_row_; }
  std::size_t pending() const { return script_.size(); }

  bool present() const override { return present_; }
  bool has_keyboard() const override { return keyboard_; }
  int rows() const override { return rows_; }
  bool enter_raw_mode() override {
    if (refuses_raw_mode_) return false;
    raw_ = present_ || keyboard_;
    return true;
  }
  void restore() override;
  void set_resting_row(int row) override { resting_row_ = row; }
  void write(std::string_view bytes) override;
  ByteRead read_byte(int timeout_ms) override;
  void discard_typed_ahead() override;
  void watch_break(bool on) override { watching_ = on; }
  void on_continued(const std::function<void()>& redraw) override { redraw_ = redraw; }

 private:
  int rows_;
  bool present_;
  bool keyboard_;
  bool raw_ = false;
  bool refuses_raw_mode_ = false;
  int resting_row_ = 0;
  bool watching_ = false;
  int restores_ = 0;
  int discards_ = 0;
  std::deque<ByteRead> script_;
  std::string written_;
  std::function<void()> redraw_;
};

}  // namespace trivert
