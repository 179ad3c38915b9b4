#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/platform_error.h"

namespace trivert {

// Identifies an existing file whatever the spelling of its name, so that two
// names of one file can be told apart from two files: device and inode on
// POSIX (file_high stays 0), the volume serial number and the two halves of
// the 128-bit file id on Windows.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t file_high = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;

  // The same file, or one that may be: when the system could not tell the
  // volume of one of them (0; Windows under Wine for a redirected standard
  // stream), the file numbers alone decide, so that a check against writing
  // over a file errs on the side of refusing.
  bool may_be(const FileIdentity& other) const {
    return file == other.file && file_high == other.file_high &&
           (volume == other.volume || volume == 0 || other.volume == 0);
  }
};

// Whether writing to the file of identity `output` may write over the file
// of identity `input`: false when either is unknown (nothing to compare, as
// for a device the system cannot name), FileIdentity::may_be otherwise. The
// one check every writer makes before it writes, whatever the output is.
inline bool may_be_same_file(const std::optional<FileIdentity>& output,
                             const std::optional<FileIdentity>& input) {
  return output && input && output->may_be(*input);
}

// What a read or write moved: the byte count, and the reason when the
// platform refused (count is then 0). A read of 0 bytes without an error is
// the end of the file. A write may move fewer bytes than given.
struct Transfer {
  std::size_t count = 0;
  PlatformError error = PlatformError::kNone;
};

// Whether a terminal (a console) opened as a file may be switched to raw
// mode. A program run from a script leaves every terminal as it found it.
enum class TerminalFiles { kMayGoRaw, kStayAsTheyAre };

// One open file or device. Owned by whoever opened it; destroying a File that
// was not closed closes it silently.
class File {
 public:
  virtual ~File() = default;

  virtual Transfer read(char* into, std::size_t size) = 0;
  virtual Transfer write(const char* bytes, std::size_t size) = 0;
  // Cuts the file to length zero; later writes go to its start.
  virtual PlatformError truncate() = 0;
  // Releases the file whatever the result; no other call may follow. A file
  // written beside the one it replaces (FileSystem::open_for_writing on a
  // file system whose outputs are replaced whole) and not kept is removed,
  // and the file it was to replace stays as it was.
  virtual PlatformError close() = 0;
  // Puts a file written beside the one it replaces in that one's place, at
  // once and whole, before it is closed; succeeds and does nothing for every
  // other file. On failure nothing is replaced.
  virtual PlatformError keep() { return PlatformError::kNone; }

  // True for anything that is not a regular file: a character device, a FIFO,
  // a socket, a terminal.
  virtual bool is_device() const = 0;
  // Puts a terminal device into raw mode until it is closed; succeeds and
  // does nothing for every other device.
  virtual PlatformError set_raw_mode() = 0;
  // The identity of the open file, when the platform can tell it.
  virtual std::optional<FileIdentity> identity() const = 0;

  // Writing at an offset, for a format whose header holds a count known only
  // at the end. Writes the bytes at `offset` from the start of a regular
  // file, leaving where write() goes on unchanged; a count short of `size`
  // is a full disk. Anything but a regular file refuses (kOther).
  virtual Transfer write_at(std::uint64_t /*offset*/, const char* /*bytes*/, std::size_t /*size*/) {
    return {0, PlatformError::kOther};
  }
};

}  // namespace trivert
