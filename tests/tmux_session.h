#pragma once

#include <string>
#include <vector>

#include "program_runner.h"

namespace trivert::testing {

// The built program in a real terminal: a detached tmux session of 80 by 25
// on a server of its own. The session's shell records the terminal settings
// before and after the program, the program's exit status and the bytes it
// left unread, in the folder. `command` is the shell text that starts the
// program; the plain program when empty.
class TmuxSession {
 public:
  explicit TmuxSession(const TempFolder& folder, const std::string& command = "");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool available();

  // Literal text, typed as it stands.
  void type(const std::string& text);
  // tmux key names: Enter, Home, End, IC, DC, BSpace, C-Left, C-c, ...
  void keys(const std::string& names);
  // Rows of the screen, 1-based, as plain text (trailing blanks dropped).
  std::vector<std::string> rows();
  // Row as tmux draws it with its colour sequences.
  std::vector<std::string> coloured_rows();
  // Where the terminal's cursor stands, rows and columns from 1.
  struct Cursor {
    int row = 0;
    int column = 0;
  };
  Cursor cursor();
  // Waits until some row contains the text; false after about five seconds.
  bool wait_for(const std::string& text);
  // Waits until the program has ended; its exit status, or -1.
  int wait_for_exit();
  // The terminal settings (stty -g) before and after the program.
  std::string settings_before() const;
  std::string settings_after() const;
  // What the program left unread in the terminal's input, as the next
  // program in the pane would get it.
  std::string left_unread() const;
  // Sends a signal to the program.
  void signal(const std::string& name);
  // The terminal device of the session's pane ("/dev/pts/3").
  std::string terminal_device();

 private:
  std::string tmux(const std::string& arguments) const;

  const TempFolder& folder_;
  std::string server_;
};

}  // namespace trivert::testing
