#pragma once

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

}  // namespace trivert
