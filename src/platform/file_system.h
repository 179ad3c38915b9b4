#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/file.h"

namespace trivert {

// The result of opening: the file on success (error kNone), otherwise no file
// and the reason. `existed` tells an opening for writing whether the file was
// already there (it is then opened as it is, not cut).
struct OpenResult {
  std::unique_ptr<File> file;
  PlatformError error = PlatformError::kNone;
  bool existed = false;
};

// The files of the platform, by platform path ("/" separated; relative paths
// count from the current directory). Abstract so that tests can use an
// in-memory file system that refuses or fills up on demand.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens an existing file or device for reading only; never creates.
  virtual OpenResult open_for_reading(const std::string& path) = 0;
  // Opens for writing only, without cutting an existing file; creates a new
  // regular file (mode 0666 less the umask) when none exists.
  virtual OpenResult open_for_writing(const std::string& path) = 0;
  // Standard output as a device to write to (the SCRN: and CONS: words).
  virtual std::unique_ptr<File> open_standard_output() = 0;
  // Standard input as a device to read from, whatever it is redirected from;
  // nothing when it is closed.
  virtual std::unique_ptr<File> open_standard_input() = 0;

  // The current directory as a platform path ("/home/ann"), or nothing when
  // the platform cannot tell it.
  virtual std::optional<std::string> current_directory() = 0;
  // The identity of an existing file, or nothing when there is none.
  virtual std::optional<FileIdentity> identity_of(const std::string& path) = 0;
};

}  // namespace trivert
