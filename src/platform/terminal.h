#pragma once

#include <functional>
#include <string_view>

namespace trivert {

// How a wait for a byte from the keyboard ended.
enum class ReadStatus {
  kByte,       // `byte` holds the byte
  kTimeout,    // nothing arrived within the time asked
  kInterrupt,  // the break signal arrived while break watching was on
  kClosed,     // the keyboard is gone; no byte will ever come
};

struct ByteRead {
  ReadStatus status = ReadStatus::kClosed;
  unsigned char byte = 0;
};

// The screen and keyboard devices: the terminal the program talks to, when
// there is one. The two may be there apart: a keyboard without a screen, or
// a screen whose keys come from elsewhere. Without a screen, writes do
// nothing; without a keyboard, reads report kClosed. Raw mode (no echo, no
// line editing, no signal keys, no CR/LF translation) is set up and restored
// here and nowhere else.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Whether there is a screen to draw on.
  virtual bool present() const = 0;
  // Whether there is a keyboard to read.
  virtual bool has_keyboard() const = 0;
  // The screen's rows; 0 when unknown, as when it reports 0 rows or columns.
  virtual int rows() const = 0;

  // Raw mode for the whole run on the keyboard and the screen that are there,
  // kept until restore(). Typed-ahead keys stay. False when the modes the
  // screen needs cannot be set (a console without virtual terminal
  // sequences); nothing is changed then, and nothing must be drawn.
  virtual bool enter_raw_mode() = 0;
  // Back to the settings found at enter_raw_mode(); harmless when not raw.
  virtual void restore() = 0;
  // The row (from 1) on whose column 1 an ending the program does not see
  // coming (SIGTERM, SIGHUP, an exception nothing catches) leaves the cursor;
  // the screen keeps it at the row after its last text. 0: not known.
  virtual void set_resting_row(int row) = 0;

  // Writes the bytes at once, in one piece when the platform allows.
  virtual void write(std::string_view bytes) = 0;

  // Waits for one byte, at most timeout_ms milliseconds (negative: no limit).
  virtual ByteRead read_byte(int timeout_ms) = 0;
  // Drops every byte already typed but not yet read.
  virtual void discard_typed_ahead() = 0;

  // While on, the platform's break signal (SIGINT) ends a wait with
  // kInterrupt; while off, the signal has no effect at all.
  virtual void watch_break(bool on) = 0;
  // Called during a wait for a byte once the program was stopped and
  // continued (another program had the terminal meanwhile): raw mode is set
  // again by then, and `redraw` draws the screen again. None calls nothing.
  virtual void on_continued(const std::function<void()>& /*redraw*/) {}
};

}  // namespace trivert
