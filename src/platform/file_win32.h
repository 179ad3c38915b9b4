#pragma once

#include <optional>

#include "platform/file.h"

namespace trivert {

// A File on an open Windows handle, which it owns and closes (also when
// destroyed unclosed). Everything whose handle is not a disk file
// (GetFileType) is a device. A console input switched to raw mode gets its
// mode back before the handle is closed. Refusals come back as PlatformError
// (error_mapping_win32.h); nothing is raised.
class Win32File : public File {
 public:
  // `always_device` makes the file count as a device whatever it is open on;
  // the standard streams are devices even when redirected to disk files.
  explicit Win32File(void* handle, bool always_device = false,
                     TerminalFiles terminals = TerminalFiles::kMayGoRaw);
  ~Win32File() override;
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  Transfer read(char* into, std::size_t size) override;
  Transfer write(const char* bytes, std::size_t size) override;
  PlatformError truncate() override;
  PlatformError close() override;

  bool is_device() const override { return device_; }
  PlatformError set_raw_mode() override;
  std::optional<FileIdentity> identity() const override;

  Transfer write_at(std::uint64_t offset, const char* bytes, std::size_t size) override;

 private:
  void restore_console();

  void* handle_;
  bool device_;
  TerminalFiles terminals_;
  std::optional<unsigned long> saved_console_mode_;
};

// The identity of the file open on the handle: the volume serial number and
// the 128-bit file id where the system gives them, else the 32-bit serial
// number and the 64-bit file index.
std::optional<FileIdentity> identity_of_handle(void* handle);

}  // namespace trivert
