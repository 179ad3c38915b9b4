#pragma once

#include "platform/file_system_win32.h"
#include "platform/no_terminal.h"
#include "platform/platform.h"
#include "platform/process_win32.h"
#include "platform/replaced_file_win32.h"
#include "platform/standard_streams_win32.h"
#include "platform/terminal_win32.h"

namespace trivert {

// The running program's platform on Windows. Building it installs the
// console's control handler (the break, and the closing events that put the
// console back), finds the console and the console status of standard input
// and output. One exists per process, behind native_platform().
class Win32Platform : public Platform {
 public:
  Win32Platform() : process_(terminal_) {}

  FileSystem& files() override { return files_; }
  Terminal& terminal() override { return terminal_; }
  StandardStreams& streams() override { return streams_; }
  Process& process() override { return process_; }

 private:
  Win32StandardStreams streams_;
  Win32FileSystem files_;
  Win32Terminal terminal_;
  Win32Process process_;
};

// The platform of a conversion run from a script, behind
// native_batch_platform(): it finds no console, and its console event
// handler only deletes an output's new file, so Ctrl-C and Ctrl-Break end
// the program as they end any command. Its outputs are replaced whole.
class Win32BatchPlatform : public Platform {
 public:
  Win32BatchPlatform()
      : files_(TerminalFiles::kStayAsTheyAre, Outputs::kReplacedWhole), process_(terminal_) {
    install_leftover_removal();
  }

  FileSystem& files() override { return files_; }
  Terminal& terminal() override { return terminal_; }
  StandardStreams& streams() override { return streams_; }
  Process& process() override { return process_; }

 private:
  Win32StandardStreams streams_;
  Win32FileSystem files_;
  NoTerminal terminal_;
  Win32Process process_;
};

}  // namespace trivert
