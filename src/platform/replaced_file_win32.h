#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/file_win32.h"

namespace trivert {

// A new file written beside the disk file it replaces (Outputs::
// kReplacedWhole). Both are held alone until keep() or close(), as every file
// being written is; the new one shares only deletion, so that a console event
// that ends the program can remove it (install_leftover_removal). keep()
// lets both go and puts the new file in the old one's place with ReplaceFileW,
// which keeps the old file's attributes and security, or with MoveFileExW
// where there was none; close() without it deletes the new file. Its identity
// is the old file's, which is the one a same-file check must see.
class Win32ReplacingFile : public Win32File {
 public:
  // Handles owned; `old` is null when there was no old file.
  Win32ReplacingFile(void* fresh, void* old, std::wstring fresh_name, std::wstring target_name);
  ~Win32ReplacingFile() override;
  Win32ReplacingFile(const Win32ReplacingFile&) = delete;
  Win32ReplacingFile& operator=(const Win32ReplacingFile&) = delete;

  PlatformError close() override;
  PlatformError keep() override;
  std::optional<FileIdentity> identity() const override;

 private:
  void let_old_go();

  void* old_;
  std::wstring fresh_name_;
  std::wstring target_name_;
  bool done_ = false;
};

// Opens the wide name replaced whole when a rename can serve it: a missing
// file whose folder takes the new file, or an existing disk file of one link
// (its final name, links followed). Nothing when it cannot, and the caller
// opens the name in place, which refuses as it must; kLocked when another
// run holds the old or the new file.
std::optional<OpenResult> open_replacing(const std::wstring& name);

// Makes the console events that end the program (Ctrl-C, Ctrl-Break, the
// window closing) delete an output's new file first; the program then ends
// as the system ends it.
void install_leftover_removal();

}  // namespace trivert
