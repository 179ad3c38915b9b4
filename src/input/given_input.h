#pragma once

#include <memory>
#include <string>

#include "platform/file.h"
#include "platform/platform.h"

namespace trivert {

// What every reader of this room does on opening: the file opened for
// reading, and the storage of its texts sized once.

// Opens `path` for reading as it stands. A break while the platform waits for
// a FIFO's writer raises the internal failure kBreak; a refusal raises its
// failure (76, 75, 70, 57 or 53, as refusal_code maps it).
std::unique_ptr<File> open_input_path(Platform& platform, const std::string& path);

// The same for a name the shell gave, where "-" is standard input; raises 68
// when standard input cannot be had.
std::unique_ptr<File> open_given_input(Platform& platform, const std::string& path);

// Sizes both texts for the longest record (kRawTextLimit) unless they are
// already, so that reading never allocates; raises 7 "Out of memory" when
// that memory cannot be had.
void take_record_storage(std::string& gathered, std::string& record);

}  // namespace trivert
