#pragma once

#include "platform/file_posix.h"
#include "platform/file_system.h"

namespace trivert {

// The real file system. Paths go to open() as given. Opening for reading
// never waits: a FIFO without a writer opens at once and then reads as empty,
// and a serial line opens without waiting for its carrier. Opening for
// writing waits as open() does (a FIFO until some reader comes). Every
// descriptor is close-on-exec and never becomes the controlling terminal.
// Constructing one makes the process ignore SIGXFSZ, so that a file-size limit
// shows as a short write (a full disk) rather than ending the program.
// `terminals` says whether the terminals it opens may be made raw.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(TerminalFiles terminals = TerminalFiles::kMayGoRaw);

  OpenResult open_for_reading(const std::string& path) override;
  OpenResult open_for_writing(const std::string& path) override;
  std::unique_ptr<File> open_standard_output() override;
  std::unique_ptr<File> open_standard_input() override;

  std::optional<std::string> current_directory() override;
  std::optional<FileIdentity> identity_of(const std::string& path) override;

 private:
  OpenResult opened(int fd, bool existed) const;
  std::unique_ptr<File> standard_stream(int fd) const;

  TerminalFiles terminals_;
};

}  // namespace trivert
