#pragma once

#include <string_view>

namespace trivert {

// What the report and the program end need of the console. The console
// dialogue provides it; the failures subsystem knows nothing else of it.
class ReportConsole {
 public:
  virtual ~ReportConsole() = default;

  // Writes text to standard output exactly as given (the caller supplies every
  // CR LF): onto the screen at the cursor when standard output is the
  // console, else to the redirected stream.
  virtual void write_report(std::string_view text) = 0;
  // Shows "*Break*" right after the typed text; with standard output
  // redirected also writes "*Break*" and CR LF there.
  virtual void show_break_mark() = 0;
  // Hands the terminal back as it was found: scroll region and attributes
  // reset, cursor on the row after the last text, terminal modes restored.
  virtual void leave_screen() = 0;
};

}  // namespace trivert
