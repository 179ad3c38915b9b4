#pragma once

#include <termios.h>

namespace trivert {

// Puts the terminal back when the program ends without its own ending: on
// a signal that ends it (HUP, TERM, QUIT, USR1, USR2, ALRM, VTALRM, PROF,
// XCPU; INT is the dialogue's break and PIPE is ignored), and when an
// exception escapes that nothing catches. The rescue writes "ESC[r ESC[0m"
// to the screen (scroll region and colours back), places the cursor on
// column 1 of the resting row (or, when none is known, on the next row with
// CR LF), and sets the remembered terminal settings again. A signal then ends
// the program with status 128 + signal; an escaped exception goes on to the
// terminate handler that was there before (which reports it and aborts).
//
// A signal that stops the program (TSTP, TTIN, TTOU) hands the terminal back
// in the same way before it stops; on CONT, in the foreground, the raw
// settings are set again and continued_fd() becomes readable, so that a
// wait for a key can have the screen drawn again. A program continued in the
// background touches the terminal only once it is in the foreground again.
//
// The signal handlers use only async-signal-safe calls, so everything they
// need is kept here in static storage. A signal that was ignored when the
// handlers were installed stays ignored (a program started under nohup keeps
// running on hangup).
class TerminalRescue {
 public:
  static void install_handlers();
  // Called before a terminal goes raw: `screen` gets the reset sequence and
  // `fd` its settings back, and `raw` again after a stop. At most two
  // terminals are remembered.
  static void remember(int screen, int fd, const termios& settings, const termios& raw);
  // Where the cursor is to rest (row from 1; 0 when not known).
  static void rest_cursor_on(int row);
  // The terminal is back as it was; a signal now just ends the program.
  static void forget();
  // Readable once the program was continued with a terminal to draw on; -1
  // before the handlers are installed.
  static int continued_fd();
  // True once for every continuing (however many signals it gathered).
  static bool take_continued();
};

}  // namespace trivert
