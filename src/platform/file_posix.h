#pragma once

#include <termios.h>

#include <optional>

#include "platform/file.h"

namespace trivert {

// A File on an open POSIX descriptor, which it owns and closes (also when
// destroyed unclosed). A terminal switched to raw mode gets its settings back
// before the descriptor is closed. Refusals come back as PlatformError
// (errno_mapping_posix.h); nothing is raised.
class PosixFile : public File {
 public:
  // `always_device` makes the file count as a device whatever it is open on;
  // the standard streams are devices even when redirected to regular files.
  explicit PosixFile(int fd, bool always_device = false,
                     TerminalFiles terminals = TerminalFiles::kMayGoRaw);
  ~PosixFile() override;
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  Transfer read(char* into, std::size_t size) override;
  Transfer write(const char* bytes, std::size_t size) override;
  PlatformError truncate() override;
  PlatformError close() override;

  bool is_device() const override { return device_; }
  PlatformError set_raw_mode() override;
  std::optional<FileIdentity> identity() const override;

  Transfer write_at(std::uint64_t offset, const char* bytes, std::size_t size) override;

 protected:
  int descriptor() const { return fd_; }

 private:
  void restore_terminal();

  int fd_;
  bool device_;
  TerminalFiles terminals_;
  std::optional<termios> saved_terminal_;
};

// The identity of the file open on the descriptor, when the system tells it.
std::optional<FileIdentity> identity_of_descriptor(int fd);

}  // namespace trivert
