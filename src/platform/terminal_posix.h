#pragma once

#include <termios.h>
#include <unistd.h>

#include <vector>

#include "platform/terminal.h"

namespace trivert {

// The terminal the program talks to. The screen is the output descriptor
// when that is a terminal, else the controlling terminal (`tty_path`) when it
// opens, else there is none. The keyboard is the input descriptor when that is
// a terminal, else the same controlling terminal. Owns only the descriptor it
// opens itself. Constructing one installs the rescue of SIGTERM, SIGHUP and
// an exception nothing catches (terminal_rescue_posix.h) and leaves SIGINT
// ignored until watch_break(true). A wait for a byte draws the screen again
// (on_continued) once the program was stopped and continued.
class PosixTerminal : public Terminal {
 public:
  explicit PosixTerminal(int input_fd = STDIN_FILENO, int output_fd = STDOUT_FILENO,
                         const char* tty_path = "/dev/tty");
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  bool present() const override { return screen_ >= 0; }
  bool has_keyboard() const override { return keyboard_ >= 0; }
  int rows() const override;
  bool enter_raw_mode() override;
  void restore() override;
  void set_resting_row(int row) override;
  void write(std::string_view bytes) override;
  ByteRead read_byte(int timeout_ms) override;
  void discard_typed_ahead() override;
  void watch_break(bool on) override;
  void on_continued(const std::function<void()>& redraw) override { redraw_ = redraw; }
  // While on, Ctrl-C typed at the raw keyboard is the break signal (SIGINT),
  // typed-ahead input kept, so that a wait outside a question (for a FIFO's
  // writer) can be broken off from the keyboard; off, it is a byte again.
  // Does nothing when the keyboard is not raw.
  void let_keyboard_break(bool on);

 private:
  struct Saved {
    int fd;
    termios settings;
  };

  int controlling_terminal(const char* tty_path);
  void make_raw(int fd);
  ByteRead take_byte();

  int screen_ = -1;
  int keyboard_ = -1;
  int opened_ = -1;
  std::vector<Saved> saved_;  // empty while not raw
  std::function<void()> redraw_;
};

}  // namespace trivert
