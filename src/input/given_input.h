#pragma once

#include <memory>
#include <string>

#include "platform/file.h"
#include "platform/platform.h"

namespace trivert {

// Opening an input file for reading, for every reader of this room.

// Opens `path` for reading as it stands. A break while the platform waits for
// a FIFO's writer raises the internal failure kBreak; a refusal raises its
// failure (76, 75, 70, 57 or 53, as refusal_code maps it).
std::unique_ptr<File> open_input_path(Platform& platform, const std::string& path);

// The same for a name the shell gave, where "-" is standard input; raises 68
// when standard input cannot be had.
std::unique_ptr<File> open_given_input(Platform& platform, const std::string& path);

}  // namespace trivert
