#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace trivert {

// The picture's bytes on their way to an open file: gathered in one block
// and written a block at a time, so that memory does not grow with the
// picture. Raises PreviewError, with the file's name and the platform's
// reason, when a write or the close is refused. A file being replaced whole
// (the command line's) takes the old picture's place only when finish()
// has written every byte; destroyed unfinished, it leaves the old picture
// as it was.
class PictureFile {
 public:
  PictureFile(std::unique_ptr<File> file, std::string name);
  ~PictureFile();
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  void write(std::string_view bytes);
  // Writes what is left, puts the file in the old picture's place
  // (File::keep) and closes it.
  void finish();

  static constexpr std::size_t kBlockSize = std::size_t{1} << 16;

 private:
  void flush();

  std::unique_ptr<File> file_;
  std::string name_;
  std::string block_;
  std::size_t used_ = 0;
};

}  // namespace trivert
