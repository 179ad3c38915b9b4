#pragma once

#include <vector>

#include "failures/closable_file.h"
#include "failures/report_console.h"
#include "failures/run_failure.h"
#include "platform/platform.h"

namespace trivert {

enum class RunEnding { kNormal, kAfterFailureReport, kAfterBreak };

// Every way the run ends. Each ending closes the tracked files that are still
// open, waits for a key after a report or a break when neither standard input
// nor standard output is redirected, hands the terminal back and ends the
// process: status 0 after a normal end, 1 after a report, 130 after a break.
// A file that fails to close there gets the report of its failure, and the
// ending becomes a report's. None of the three operations returns.
class ProgramEnd {
 public:
  explicit ProgramEnd(Platform& platform) : platform_(platform) {}

  // The console to report on; must be attached before any ending.
  void attach_console(ReportConsole& console) { console_ = &console; }
  // A file the ending must close; the caller keeps ownership.
  void track(ClosableFile& file) { files_.push_back(&file); }

  [[noreturn]] void end_run(RunEnding ending);
  // The report line, then end_run(kAfterFailureReport).
  [[noreturn]] void report_untrapped_failure(const RunFailure& failure);
  // Typed-ahead keys dropped, "*Break*", then end_run(kAfterBreak).
  [[noreturn]] void report_break();

 private:
  void write(std::string_view text);
  void write_report(const RunFailure& failure);
  bool waits_for_key() const;
  void wait_for_key();
  // Closes the tracked files still open; gives the ending that follows.
  RunEnding close_open_files(RunEnding ending);

  Platform& platform_;
  ReportConsole* console_ = nullptr;
  std::vector<ClosableFile*> files_;
};

}  // namespace trivert
