#pragma once

#include <string>
#include <string_view>

#include "input/device_words.h"
#include "platform/file_system.h"

namespace trivert {

// A typed file name after the name rules.
struct ResolvedName {
  DeviceWord device = DeviceWord::kNone;
  // The full name the rules build ("C:\WORK\IN.VTX"), at most 129 characters;
  // used to compare names. Empty for a device word.
  std::string resolved;
  // The platform path to open: the name as typed, case kept and not cut to
  // eight-plus-three, as the platform makes it of the path on its drive
  // (FileSystem::path_on_drive). Empty for a device word.
  std::string path;
};

// Applies the name rules to a typed name. The drive is the one named, else
// the platform's current drive; relative names count from that drive's
// current folder. Raises RunFailure: 52 for an empty name; 64 for a name the
// rules refuse; 68 for a relative name on a drive that does not exist or
// whose current folder cannot be had; 71 for a relative name on a drive
// without a medium; 76 for an absolute name on a drive whose root the
// platform cannot reach (on POSIX, every drive but C:). Device words are
// recognised but not judged: the caller decides per direction.
ResolvedName resolve_name(std::string_view typed, FileSystem& files);

}  // namespace trivert
