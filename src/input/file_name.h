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
  // eight-plus-three, with "\" turned into "/" and a leading "C:" removed.
  // A bare "C:" names the current directory, ".". Empty for a device word.
  std::string path;
};

// Applies the name rules to a typed name. The drive is C:, whose current
// directory is the platform's. Raises RunFailure: 52 for an empty name; 64 for
// a name the rules refuse; 68 when the current directory cannot be had or for
// a relative name on another drive; 76 for an absolute name on another drive.
// Device words are recognised but not judged: the caller decides per direction.
ResolvedName resolve_name(std::string_view typed, FileSystem& files);

}  // namespace trivert
