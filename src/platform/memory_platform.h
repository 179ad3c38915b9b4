#pragma once

#include "platform/memory_file_system.h"
#include "platform/memory_process.h"
#include "platform/memory_streams.h"
#include "platform/memory_terminal.h"
#include "platform/platform.h"

namespace trivert {

// The whole platform in memory, each part open for the test to set up and
// inspect.
class MemoryPlatform : public Platform {
 public:
  FileSystem& files() override { return file_system; }
  Terminal& terminal() override { return keyboard; }
  StandardStreams& streams() override { return standard; }
  Process& process() override { return running; }

  MemoryFileSystem file_system;
  MemoryTerminal keyboard;
  MemoryStreams standard;
  MemoryProcess running;
};

}  // namespace trivert
