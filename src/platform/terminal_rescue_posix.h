#pragma once

#include <termios.h>

namespace trivert {

// Puts the terminal back when the program ends without its own ending: on
// SIGTERM or SIGHUP, and when an exception escapes that nothing catches. The
// rescue writes "ESC[r ESC[0m" to the screen (scroll region and colours
// back), places the cursor on column 1 of the resting row (or, when none is
// known, on the next row with CR LF), and sets the remembered terminal
// settings again. A signal then ends the program with status 128 + signal; an
// escaped exception goes on to the terminate handler that was there before
// (which reports it and aborts). The signal handler uses only
// async-signal-safe calls, so everything it needs is kept here in static
// storage. A signal that was ignored when the handlers were installed stays
// ignored (a program started under nohup keeps running on hangup).
class TerminalRescue {
 public:
  static void install_handlers();
  // Called before a terminal goes raw: `screen` gets the reset sequence and
  // `fd` its settings back. At most two terminals are remembered.
  static void remember(int screen, int fd, const termios& settings);
  // Where the cursor is to rest (row from 1; 0 when not known).
  static void rest_cursor_on(int row);
  // The terminal is back as it was; a signal now just ends the program.
  static void forget();
};

}  // namespace trivert
