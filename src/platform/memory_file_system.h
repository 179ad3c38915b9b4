#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace trivert {

// An in-memory file system for tests. Paths are "/" separated; relative ones
// count from the current directory (default "/work"). Drive C: is the
// current one and behaves as on POSIX: its root is "/", its current folder
// the current directory, and typed paths on it are only given "/"
// separators. Further drives can be added, each rooted at a memory folder;
// typed paths on them are made absolute. Files can be missing,
// unreadable, unwritable, folders, devices, and the disk can fill up after a
// number of bytes. Counts every read and write so tests can check that data
// moves in whole blocks.
class MemoryFileSystem : public FileSystem {
 public:
  struct Entry {
    std::string content;
    bool folder = false;
    bool device = false;  // read byte by byte from `content`; writes append
    bool readable = true;
    bool writable = true;
    std::uint64_t inode = 0;
  };

  MemoryFileSystem();

  // Setting up. Folders on the way are made as needed.
  void add_file(const std::string& path, std::string content);
  void add_folder(const std::string& path);
  void add_device(const std::string& path, std::string content = {});
  Entry* find(const std::string& path);          // nullptr when missing
  std::string content(const std::string& path);  // "" when missing
  bool exists(const std::string& path) { return find(path) != nullptr; }

  void set_current_directory(std::optional<std::string> path) { cwd_ = std::move(path); }
  // A drive whose root is the memory folder `root` and whose current folder
  // is `current` (from that root, either separator); a drive without a
  // medium when `ready` is false (its current folder cannot be had; names on
  // it still open as on a ready one). The letter is upper-case and not C.
  void add_drive(char letter, const std::string& root, std::string current = "/",
                 bool ready = true);
  void set_current_drive(char letter) { current_drive_ = letter; }
  // The disk takes this many more bytes in all, then writes fall short.
  void set_free_space(std::size_t bytes) { free_space_ = bytes; }
  // The next open for reading or writing fails with this reason.
  void fail_next_open(PlatformError error) { next_open_error_ = error; }
  // Reads, writes or closes fail with this reason from now on.
  void fail_reads(PlatformError error) { read_error_ = error; }
  void fail_writes(PlatformError error) { write_error_ = error; }
  void fail_closes(PlatformError error) { close_error_ = error; }
  // Writes at an offset fail with this reason from now on (other writes not).
  void fail_writes_at(PlatformError error) { write_at_error_ = error; }

  int reads() const { return reads_; }
  int writes() const { return writes_; }
  int truncates() const { return truncates_; }
  int open_files() const { return open_files_; }

  // FileSystem
  OpenResult open_for_reading(const std::string& path) override;
  OpenResult open_for_writing(const std::string& path) override;
  bool names_device(const std::string& path) override {
    Entry* entry = find(path);
    return entry != nullptr && entry->device;
  }
  std::unique_ptr<File> open_standard_output() override;
  std::unique_ptr<File> open_standard_input() override;
  char current_drive() override { return current_drive_; }
  DriveFolder current_folder(char drive) override;
  std::optional<std::string> path_on_drive(char drive, std::string_view path) override;
  std::optional<FileIdentity> identity_of(const std::string& path) override;
  std::string_view folder_separators() const override { return separators; }

  // Used by the files it hands out: what standard input holds to be read
  // (a device), and what was written to standard output.
  std::string standard_input;
  std::string standard_output;
  // Standard output redirected onto the entry of this path (as `>>` does):
  // written at its end as a device, with the entry's identity.
  std::optional<std::string> standard_output_file;
  // How outputs are opened: written in place, or replaced whole (a new
  // entry beside the file, renamed onto it by keep() and removed by close()
  // otherwise; a device is written in place).
  Outputs outputs = Outputs::kInPlace;
  // What folder_separators() tells: "/", or "\\/" to stand for Windows.
  std::string separators = "/";

 private:
  friend class MemoryFile;
  std::string absolute(const std::string& path) const;
  PlatformError check_parent(const std::string& absolute_path);

  struct Drive {
    std::string root;
    std::string current;
    bool ready = true;
  };

  std::map<std::string, Entry> entries_;
  std::map<char, Drive> drives_;
  char current_drive_ = 'C';
  std::optional<std::string> cwd_ = "/work";
  std::optional<std::size_t> free_space_;
  PlatformError next_open_error_ = PlatformError::kNone;
  PlatformError read_error_ = PlatformError::kNone;
  PlatformError write_error_ = PlatformError::kNone;
  PlatformError close_error_ = PlatformError::kNone;
  PlatformError write_at_error_ = PlatformError::kNone;
  std::uint64_t next_inode_ = 1;
  int reads_ = 0;
  int writes_ = 0;
  int truncates_ = 0;
  int open_files_ = 0;
};

}  // namespace trivert
