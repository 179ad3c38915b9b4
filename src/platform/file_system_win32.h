#pragma once

#include "platform/file_system.h"

namespace trivert {

// The real Windows file system. Names are code page 437 bytes and reach the
// system as the wide names of the same characters, so a typed "\x82" opens
// the file named with an e acute. Real drive letters: the current drive and
// folder come from GetCurrentDirectoryW, the current folder of another drive
// from GetFullPathNameW of "X:" (the per-drive folder the command prompt
// keeps); a letter with no drive behind it is kNoSuchUnit, a drive without a
// medium kNotReady. A typed path is opened made absolute against its
// drive's current folder; on a letter with no drive it has no path at all,
// as on POSIX. The system's own device names (CON, NUL, PRN, AUX,
// LPTn, COMn) open those devices. Files opened for reading share reading
// and writing with others; a file opened for writing is held alone (share
// mode 0) until it is closed, so another run that wants it, to read or to
// write, is refused with kLocked before it touches it. A current
// directory that is no drive's (a network share's) gives no current drive
// (0): relative names then have no current folder. Refusals come back as
// PlatformError (error_mapping_win32.h); nothing is raised.
// Outputs replaced whole are Win32ReplacingFiles (replaced_file_win32.h).
// `terminals` says whether the consoles it opens may be made raw; `outputs`
// how it opens files for writing.
class Win32FileSystem : public FileSystem {
 public:
  explicit Win32FileSystem(TerminalFiles terminals = TerminalFiles::kMayGoRaw,
                           Outputs outputs = Outputs::kInPlace)
      : terminals_(terminals), outputs_(outputs) {}

  OpenResult open_for_reading(const std::string& path) override;
  OpenResult open_for_writing(const std::string& path) override;
  bool names_device(const std::string& path) override;
  std::unique_ptr<File> open_standard_output() override;
  std::unique_ptr<File> open_standard_input() override;
  OpenResult open_system_device(std::string_view name, bool for_writing) override;

  char current_drive() override;
  DriveFolder current_folder(char drive) override;
  std::optional<std::string> path_on_drive(char drive, std::string_view path) override;
  std::optional<FileIdentity> identity_of(const std::string& path) override;
  std::string_view folder_separators() const override { return "\\/"; }

 private:
  OpenResult opened(void* handle, bool existed) const;
  std::unique_ptr<File> standard_stream(unsigned long which, bool always_device) const;

  TerminalFiles terminals_;
  Outputs outputs_;
};

}  // namespace trivert
