#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"

namespace trivert {

// Every operating system service the program uses, behind one injectable
// interface. The program receives one Platform and passes it down; tests pass
// the in-memory one of memory_platform.h.
class Platform {
 public:
  virtual ~Platform() = default;

  virtual FileSystem& files() = 0;
  virtual Terminal& terminal() = 0;
  virtual StandardStreams& streams() = 0;
  virtual Process& process() = 0;
};

// The platform of the running program, POSIX or Windows as built. Set up on
// first use: finds the terminal or console, the console status of standard
// input and output, and installs what restores the terminal when the program
// is ended from outside (SIGTERM and SIGHUP; the console's close, log-off and
// shut-down events).
Platform& native_platform();

// The platform of a conversion run from a script, POSIX or Windows as built.
// It has no terminal: none is looked for, none is made raw, not even one
// opened as a file, and no terminal rescue is installed, so that Ctrl-C,
// SIGPIPE and the rest end the program as the system ends any command, while
// a file-size limit is a full disk as it is for the dialogue. Its outputs
// are replaced whole (Outputs::kReplacedWhole), and a signal or console
// event that ends the program removes an output's new file first.
Platform& native_batch_platform();

// The arguments after the program's name, as the program's 8-bit text. On
// POSIX they are the bytes given; on Windows the system's Unicode command
// line turned into code page 437, where a character the code page lacks is
// written as '?' and the first argument holding one is named.
struct ProgramArguments {
  std::vector<std::string> texts;
  std::optional<std::size_t> untranslatable;
};
ProgramArguments program_arguments(int argc, char** argv);

}  // namespace trivert
