#include "preview/picture_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "preview/preview_error.h"
#include "preview/preview_text.h"

namespace trivert {

PictureFile::PictureFile(std::unique_ptr<File> file, std::string name)
    : file_(std::move(file)), name_(std::move(name)), block_(kBlockSize, '\0') {}

PictureFile::~PictureFile() {
  if (file_) file_->close();
}

void PictureFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t part = std::min(bytes.size(), kBlockSize);
    if (used_ + part > kBlockSize) flush();
    std::memcpy(block_.data() + used_, bytes.data(), part);
    used_ += part;
    bytes.remove_prefix(part);
  }
}

void PictureFile::flush() {
  std::size_t done = 0;
  while (done < used_) {
    const Transfer moved = file_->write(block_.data() + done, used_ - done);
    // A write may take only part of the bytes; one that takes none ends the loop, reported as no
    // space when no error is named.
    if (moved.count == 0) {
      const PlatformError error =
          moved.error == PlatformError::kNone ? PlatformError::kNoSpace : moved.error;
      throw PreviewError(name_ + ": " + refusal_text(FileOperation::kWritePiece, error));
    }
    done += moved.count;
  }
  used_ = 0;
}

void PictureFile::finish() {
  flush();
  const std::unique_ptr<File> file = std::exchange(file_, nullptr);
  PlatformError error = file->keep();
  const PlatformError closed = file->close();
  if (error == PlatformError::kNone) error = closed;
  if (error != PlatformError::kNone) {
    throw PreviewError(name_ + ": " + refusal_text(FileOperation::kWritePiece, error));
  }
}

}  // namespace trivert
