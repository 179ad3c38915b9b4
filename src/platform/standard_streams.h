#pragma once

#include <string_view>

#include "platform/platform_error.h"
#include "platform/terminal.h"

namespace trivert {

// Standard input and standard output, and whether each is the console.
// The two answers are found once, when the program starts.
class StandardStreams {
 public:
  virtual ~StandardStreams() = default;

  virtual bool input_is_console() const = 0;
  virtual bool output_is_console() const = 0;

  // One byte from standard input; kClosed once it has no more; kInterrupt
  // when the break signal comes during the wait while the terminal watches
  // for it (Terminal::watch_break).
  virtual ByteRead read_input_byte() = 0;
  // Writes the bytes to standard output at once.
  virtual void write_output(std::string_view bytes) = 0;
  // The first refusal a write to standard output met since the start (one
  // that fell short counts as no space), kNone while there was none: a run
  // whose output was lost is no success.
  virtual PlatformError output_error() const { return PlatformError::kNone; }
  // Whether standard output was closed when the program started (told on
  // the command line's platform only).
  virtual bool output_closed() const { return false; }
  // Writes the bytes to standard error at once, unchanged (no line-end
  // translation on any platform).
  virtual void write_error(std::string_view bytes) = 0;
};

}  // namespace trivert
