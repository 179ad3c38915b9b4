#pragma once

#include "platform/file_system_posix.h"
#include "platform/leftover_removal_posix.h"
#include "platform/no_terminal.h"
#include "platform/platform.h"
#include "platform/process_posix.h"
#include "platform/standard_streams_posix.h"
#include "platform/terminal_posix.h"
#include "platform/utf8_terminal.h"

namespace trivert {

// The running program's platform. Building it ignores SIGXFSZ, ignores
// SIGINT until break watching begins, installs the SIGTERM and SIGHUP
// terminal rescue, finds the terminal and the console status of standard
// input and output. The terminal speaks UTF-8, its keys read as code page
// 437; the names typed there go to the system in UTF-8, which holds exactly
// when the answers are typed, not read from a redirected standard input.
// One exists per process, behind native_platform().
class PosixPlatform : public Platform {
 public:
  PosixPlatform()
      : files_(TerminalFiles::kMayGoRaw,
               streams_.input_is_console() ? TypedNames::kInCodePage437 : TypedNames::kAsTheyAre),
        terminal_(device_),
        process_(terminal_) {
    files_.on_breakable_wait([this](bool on) { device_.let_keyboard_break(on); });
  }

  FileSystem& files() override { return files_; }
  Terminal& terminal() override { return terminal_; }
  StandardStreams& streams() override { return streams_; }
  Process& process() override { return process_; }

 private:
  PosixStandardStreams streams_;
  PosixFileSystem files_;
  PosixTerminal device_;
  Utf8Terminal terminal_;
  PosixProcess process_;
};

// The platform of a conversion run from a script, behind
// native_batch_platform(): building it holds a closed standard output or
// error (PosixStandardStreams::hold_closed_streams), ignores SIGXFSZ, makes the signals
// that end the program remove an output's new file first (LeftoverRemoval),
// and finds no terminal. Its outputs are replaced whole.
class PosixBatchPlatform : public Platform {
 public:
  PosixBatchPlatform()
      : streams_(BrokenPipe::kEndsTheProgram),
        files_(TerminalFiles::kStayAsTheyAre, TypedNames::kAsTheyAre, Outputs::kReplacedWhole),
        process_(terminal_) {
    streams_.hold_closed_streams();
    LeftoverRemoval::install_handlers();
  }

  FileSystem& files() override { return files_; }
  Terminal& terminal() override { return terminal_; }
  StandardStreams& streams() override { return streams_; }
  Process& process() override { return process_; }

 private:
  PosixStandardStreams streams_;
  PosixFileSystem files_;
  NoTerminal terminal_;
  PosixProcess process_;
};

}  // namespace trivert
