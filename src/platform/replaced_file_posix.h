#pragma once

#include <optional>
#include <string>

#include "platform/file_posix.h"
#include "platform/file_system.h"

namespace trivert {

// A new file written beside the regular file it replaces (Outputs::
// kReplacedWhole). It holds the lock on both the new file and the old one
// (when there is one) until it is closed, so another run is refused either
// file before and after the rename alike. keep() renames the new file onto
// the old one's name, the lock still held; close() without it removes the new
// file, and a signal that ends the program meanwhile removes it too
// (LeftoverRemoval). Its identity is the old file's, which is the one a
// same-file check must see.
class PosixReplacingFile : public PosixFile {
 public:
  // `fresh` is the new file's descriptor and `old` the old file's, or -1;
  // both are owned and already locked; the new file's name is noted for
  // removal on a signal.
  PosixReplacingFile(int fresh, int old, std::string fresh_path, std::string target_path);
  ~PosixReplacingFile() override;
  PosixReplacingFile(const PosixReplacingFile&) = delete;
  PosixReplacingFile& operator=(const PosixReplacingFile&) = delete;

  PlatformError close() override;
  PlatformError keep() override;
  std::optional<FileIdentity> identity() const override;

 private:
  int old_;
  // The new file's lock while its first descriptor is being closed.
  int spare_ = -1;
  std::string fresh_path_;
  std::string target_path_;
  bool kept_ = false;
  bool removed_ = false;
};

// Opens `path` replaced whole when a rename can serve it: a missing file
// whose folder takes the new file, or an existing regular file of one link,
// followed through symbolic links to it. Nothing when it cannot (a device, a
// FIFO, more links, a dangling link, a folder that refuses the new file, a
// path the system refuses), and the caller opens the path in place, which
// refuses as it must; kLocked when another run holds the old or the new file.
std::optional<OpenResult> open_replacing(const std::string& path);

}  // namespace trivert
