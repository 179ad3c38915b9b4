#include "failures/program_end.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "failures/failure_messages.h"
#include "platform/key_reader.h"

namespace trivert {
namespace {

constexpr int kPauseMilliseconds = 200;

int exit_status(RunEnding ending) {
  constexpr std::array<int, 3> kStatus{0, 1, 130};
  return kStatus[static_cast<int>(ending)];
}

std::string location_text(FailureLocation location) {
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(location.area),
                static_cast<unsigned>(location.place));
  return text;
}

}  // namespace

void ProgramEnd::write(std::string_view text) {
  if (console_ != nullptr) {
    console_->write_report(text);
  } else {
    platform_.streams().write_output(text);
  }
}

bool ProgramEnd::waits_for_key() const {
  const StandardStreams& streams = platform_.streams();
  return streams.input_is_console() && streams.output_is_console();
}

// A file that fails to close counts as closed: its report is written and
// the rest are closed all the same, so the ending becomes a report's.
RunEnding ProgramEnd::close_open_files(RunEnding ending) {
  for (ClosableFile* file : files_) {
    if (!file->is_open()) continue;
    try {
      file->close();
    } catch (const RunFailure& failure) {
      write_report(failure);
      ending = RunEnding::kAfterFailureReport;
    }
  }
  return ending;
}

void ProgramEnd::wait_for_key() {
  write("\r\nHit any key to return to system");
  platform_.process().pause_milliseconds(kPauseMilliseconds);
  Terminal& terminal = platform_.terminal();
  terminal.discard_typed_ahead();
  // All of the key, so that nothing of its sequence is left for the shell.
  KeyReader(terminal).next_key();
  write("\r\n");
}

void ProgramEnd::end_run(RunEnding ending) {
  ending = close_open_files(ending);
  if (ending != RunEnding::kNormal && waits_for_key()) wait_for_key();
  if (console_ != nullptr) console_->leave_screen();
  platform_.process().exit(exit_status(ending));
  std::abort();  // exit() never comes back; the compiler cannot see through the call
}

void ProgramEnd::write_report(const RunFailure& failure) {
  std::string line = "\r\n";
  line += failure.what();
  line += " in line No line number in module TRIVERT  at address ";
  line += location_text(failure.location());
  line += "\r\n";
  write(line);
}

void ProgramEnd::report_untrapped_failure(const RunFailure& failure) {
  write_report(failure);
  end_run(RunEnding::kAfterFailureReport);
}

void ProgramEnd::report_break() {
  platform_.terminal().discard_typed_ahead();
  if (console_ != nullptr) console_->show_break_mark();
  end_run(RunEnding::kAfterBreak);
}

}  // namespace trivert
