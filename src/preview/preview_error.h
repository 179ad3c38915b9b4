#pragma once

#include <exception>
#include <string>
#include <utility>

namespace trivert {

// A failure that ends the preview: the one line that tells the user what
// went wrong, without the program's name. Raised where a file of the preview
// is refused or the scene changed under it, and caught only by the preview's
// entry, which reports it.
class PreviewError : public std::exception {
 public:
  explicit PreviewError(std::string text) : text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

}  // namespace trivert
