#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// How a file system opens outputs. In place, an existing file is opened as it
// is and written over. Replaced whole, an existing regular file of one link,
// or a missing one, is written as a new hidden file beside it (".NAME.trivert-new"
// in the same folder), which File::keep() renames onto it and File::close()
// removes otherwise; the new file takes the old one's permission bits, owner
// and group as far as the system lets it, and a symbolic link is followed, so
// that its target is replaced and the link stays. Anything a rename cannot
// serve (a device, a FIFO, a file of more than one link, a folder that
// refuses the new file) is opened in place. Either way a file being written
// is held against every other run.
enum class Outputs { kInPlace, kReplacedWhole };

// The current folder of a drive, or why there is none.
struct DriveFolder {
  // From the drive's root, without the drive: "/home/ann" or "\Users\ann"
  // (either separator); empty or one separator at the root.
  std::string folder;
  // kNoSuchUnit: no drive has that letter; kNotReady: the drive has no
  // medium; anything else: the drive's current folder cannot be had.
  PlatformError error = PlatformError::kNone;
};

// The files of the platform, by platform path (as the platform spells it;
// relative paths count from the current folder), and the drives that typed
// names are shaped by. Abstract so that tests can use an in-memory file
// system that refuses or fills up on demand.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens an existing file or device for reading only; never creates.
  virtual OpenResult open_for_reading(const std::string& path) = 0;
  // The same, but a FIFO is opened at once, without waiting for a writer,
  // for a caller that takes regular files only and refuses the rest.
  virtual OpenResult open_for_reading_at_once(const std::string& path) {
    return open_for_reading(path);
  }
  // Opens for writing only, without cutting an existing file; creates a new
  // regular file (mode 0666 less the umask) when none exists. Outputs are
  // written in place or replaced whole as the file system was made to.
  virtual OpenResult open_for_writing(const std::string& path) = 0;
  // Whether the path names something that exists and is not a regular file
  // nor a folder (a FIFO, a device, a socket), told without opening it, so
  // that a use that needs a file refuses it without waiting for a reader.
  virtual bool names_device(const std::string& /*path*/) { return false; }
  // Standard output as a device to write to (the SCRN: and CONS: words).
  virtual std::unique_ptr<File> open_standard_output() = 0;
  // Standard input as a device to read from, whatever it is redirected from;
  // nothing when it is closed.
  virtual std::unique_ptr<File> open_standard_input() = 0;

  // The system's own device of that name ("LPT1", "COM2"), opened for
  // writing or for reading only. A system without such devices refuses with
  // kNoSuchUnit, as this default does.
  virtual OpenResult open_system_device(std::string_view /*name*/, bool /*for_writing*/) {
    return {nullptr, PlatformError::kNoSuchUnit, false};
  }

  // The letter of the current drive, upper-case ('C' where there is one drive).
  virtual char current_drive() = 0;
  // The current folder of the drive of that upper-case letter.
  virtual DriveFolder current_folder(char drive) = 0;
  // The platform path to open for `path` as typed after the letter of
  // `drive` (either separator; a relative one counts from the drive's current
  // folder), case and spelling kept; nothing when the drive has no root the
  // platform can reach.
  virtual std::optional<std::string> path_on_drive(char drive, std::string_view path) = 0;
  // The identity of an existing file, or nothing when there is none.
  virtual std::optional<FileIdentity> identity_of(const std::string& path) = 0;
  // The bytes that separate the folders of a path ("/"; "\\/" on Windows).
  virtual std::string_view folder_separators() const = 0;
};

}  // namespace trivert
