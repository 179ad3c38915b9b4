#pragma once

#include <functional>

#include "platform/file_posix.h"
#include "platform/file_system.h"

namespace trivert {

// Names typed at the terminal are the program's code page 437 characters,
// which reach the system as UTF-8 (a typed "caf\x82.vtx" opens "café.vtx");
// names read from a redirected standard input are the bytes they are.
enum class TypedNames { kAsTheyAre, kInCodePage437 };

// The real file system. Paths go to open() as given. It has one drive, C:,
// the current one; its root is "/" and its current folder the working
// directory; a typed path on it has "\" turned into "/". Opening a FIFO for
// reading waits, as cat does, until a writer has come and data is there (or
// the writer has gone again); a break watched by the dialogue ends that wait
// with kInterrupted. A serial line opens without waiting for its carrier.
// Opening for writing waits as open() does (a FIFO until some reader comes).
// A regular file opened for reading is held with a shared lock, one opened
// for writing with an exclusive one (flock), until it is closed; a lock held
// by another process refuses the open with kLocked, before anything is
// written. Every descriptor is close-on-exec and never becomes the
// controlling terminal.
// Outputs replaced whole are PosixReplacingFiles (replaced_file_posix.h).
// Constructing one makes the process ignore SIGXFSZ, so that a file-size limit
// shows as a short write (a full disk) rather than ending the program.
// `terminals` says whether the terminals it opens may be made raw; `names`
// how the names given to path_on_drive are spelt; `outputs` how it opens
// files for writing.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(TerminalFiles terminals = TerminalFiles::kMayGoRaw,
                           TypedNames names = TypedNames::kAsTheyAre,
                           Outputs outputs = Outputs::kInPlace);

  OpenResult open_for_reading(const std::string& path) override;
  OpenResult open_for_reading_at_once(const std::string& path) override;
  OpenResult open_for_writing(const std::string& path) override;
  bool names_device(const std::string& path) override;
  std::unique_ptr<File> open_standard_output() override;
  std::unique_ptr<File> open_standard_input() override;

  char current_drive() override { return 'C'; }
  DriveFolder current_folder(char drive) override;
  std::optional<std::string> path_on_drive(char drive, std::string_view path) override;
  // The working directory ("/home/ann"), or nothing when it cannot be had.
  std::optional<std::string> current_directory();
  std::optional<FileIdentity> identity_of(const std::string& path) override;
  std::string_view folder_separators() const override { return "/"; }

  // Called with true before and false after a wait the dialogue's break may
  // end (a FIFO's writer), so that the keyboard's Ctrl-C can end it too.
  void on_breakable_wait(std::function<void(bool)> keyboard_break) {
    keyboard_break_ = std::move(keyboard_break);
  }

 private:
  OpenResult opened(int fd, bool existed) const;
  OpenResult open_reading(const std::string& path, bool wait_for_a_writer);
  OpenResult locked_for_writing(int fd, bool existed) const;
  OpenResult open_in_place(const std::string& path) const;
  std::unique_ptr<File> standard_stream(int fd, bool always_device) const;

  TerminalFiles terminals_;
  TypedNames names_;
  Outputs outputs_;
  std::function<void(bool)> keyboard_break_;
};

}  // namespace trivert
