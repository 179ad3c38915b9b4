#pragma once

#include <string>

#include "platform/platform_error.h"

namespace trivert {

// Turns the errno of a failed POSIX call into the reason the rest of the
// program understands. One errno may mean two things: running out of space
// is "no room for a new file" when opening and "no space" when writing. A
// lock or lease counts as one only when writing: an opening for reading has
// no such class, so it refuses for a reason not otherwise named (kOther), as
// too many links (ELOOP) and too long a name do there; for writing those two
// are a path that cannot be followed (kPathMissing), since no file can be
// made behind them.

enum class Opening { kForReading, kForWriting };

// The reason an open of `path` failed. A missing name is told apart from a
// missing folder by looking at the folder that should contain it.
PlatformError open_error(int error_number, const std::string& path, Opening opening);

// The reason a read, write, truncate or close failed.
PlatformError transfer_error(int error_number);

}  // namespace trivert
