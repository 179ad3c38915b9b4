#pragma once

#include <deque>

#include "platform/console_events_win32.h"
#include "platform/terminal.h"

namespace trivert {

// The Windows console, driven with the same virtual terminal sequences as a
// POSIX terminal. The screen is standard output when that is a console, else
// the process's console (CONOUT$) when it has one, else there is none; the
// keyboard is standard input or CONIN$ in the same way. Raw mode turns on
// virtual terminal processing (no automatic return after a line feed) and
// the UTF-8 output code page on the screen, and virtual terminal input
// without line input, echo or processed input on the keyboard; a console
// without virtual terminal input gets its keys through the virtual-key
// table (console_keys.h). Keys are read as console input records and handed
// on as bytes; a typed character code page 437 lacks rings the bell and is
// not taken. The modes and both code pages are put back by restore() and,
// through console_events_win32.h, on the console's closing events. Raises
// nothing: a console that goes away reads as closed.
class Win32Terminal : public Terminal {
 public:
  Win32Terminal();
  ~Win32Terminal() override;
  Win32Terminal(const Win32Terminal&) = delete;
  Win32Terminal& operator=(const Win32Terminal&) = delete;

  bool present() const override { return screen_ != nullptr; }
  bool has_keyboard() const override { return keyboard_ != nullptr; }
  int rows() const override;
  bool enter_raw_mode() override;
  void restore() override;
  void set_resting_row(int row) override;
  void write(std::string_view bytes) override;
  ByteRead read_byte(int timeout_ms) override;
  void discard_typed_ahead() override;
  void watch_break(bool on) override;

 private:
  bool set_screen_mode();
  bool set_keyboard_mode();
  // Reads the waiting records into pending_; false when the console is gone.
  bool take_records();

  void* screen_ = nullptr;
  void* keyboard_ = nullptr;
  void* opened_screen_ = nullptr;
  void* opened_keyboard_ = nullptr;
  bool raw_ = false;
  SavedConsole saved_;
  std::deque<unsigned char> pending_;
};

}  // namespace trivert
