#pragma once

namespace trivert {

// The console as the program found it: the handles whose modes it changes,
// their modes, and both code pages. A handle of nullptr was not changed.
struct SavedConsole {
  void* keyboard = nullptr;
  unsigned long keyboard_mode = 0;
  void* screen = nullptr;
  unsigned long screen_mode = 0;
  unsigned input_code_page = 0;
  unsigned output_code_page = 0;
};

// Sets the saved modes and code pages again.
void put_console_back(const SavedConsole& saved);

// The console's control events, for the whole process. Ctrl-Break (and
// Ctrl-C, where the console still makes an event of it) is the break: while
// watched it sets the break event, which ends a wait for a key or an input
// byte; while not watched it has no effect at all. The close, log-off and
// shut-down events put the remembered console back, with "ESC[r ESC[0m" and
// the cursor on the resting row on the screen, and end the process (129 on
// close, as on a hang-up; 143 on log-off and shut-down, as on SIGTERM). An
// exception that nothing catches puts the console back too, then goes on to
// the terminate handler that was there before. Raises nothing.
class ConsoleEvents {
 public:
  static void install();

  static void watch_break(bool on);
  // A manual-reset event, signalled while a watched break is pending.
  static void* break_event();
  // True once for each pending break.
  static bool take_break();

  // Called before the console's modes change.
  static void remember(const SavedConsole& saved);
  // Where the cursor is to rest (row from 1; 0 when not known).
  static void rest_cursor_on(int row);
  // The console is back as it was; a closing event now just ends the program.
  static void forget();
};

}  // namespace trivert
