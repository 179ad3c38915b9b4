#pragma once

#include <termios.h>

namespace trivert {

// Puts the terminal back when SIGTERM or SIGHUP ends the program: the handler
// writes "ESC[r ESC[0m CR LF" to the screen (scroll region and colours back),
// sets the remembered terminal settings again, and ends with status
// 128 + signal. It uses only async-signal-safe calls, so everything it needs
// is kept here in static storage. A signal that was ignored when the handlers
// were installed stays ignored (a program started under nohup keeps running
// on hangup).
class TerminalRescue {
 public:
  static void install_handlers();
  // Called before a terminal goes raw: `screen` gets the reset sequence and
  // `fd` its settings back. At most two terminals are remembered.
  static void remember(int screen, int fd, const termios& settings);
  // The terminal is back as it was; a signal now just ends the program.
  static void forget();
};

}  // namespace trivert
