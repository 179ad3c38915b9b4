#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "preview/preview_text.h"

namespace trivert {

// The lines of an open file, read through the platform in blocks and handed
// out one at a time without their line end (LF, or CR LF), numbered from 1.
// Memory stays within one block and one line of at most kLongestLine bytes:
// a longer line is not gathered, it is reported as too long. The text of a
// line stays valid until the next call of next(). Raises nothing; a refused
// read ends the lines and error() tells why.
class SceneLines {
 public:
  // Twice the longest record a vertex list may hold, so that every line
  // trivert writes fits with room to spare.
  static constexpr std::size_t kLongestLine = std::size_t{1} << 16;
  // Large blocks: the scene is read twice, and each read is a system call.
  static constexpr std::size_t kBlockSize = std::size_t{1} << 18;

  enum class Status {
    kLine,          // text() holds the next whole line
    kEnd,           // the file ended right after a line end (or was empty)
    kUnterminated,  // the file ended inside a line; text() holds what there was
    kTooLong,       // the next line is longer than kLongestLine
    kReadError,     // the platform refused a read; error() tells why
  };

  explicit SceneLines(File& file);

  Status next();
  // Takes the next line when it is `text` (which holds no line feed) and
  // lies whole in the block, as next() would have; false otherwise, taking
  // nothing. A quick way past the lines a reader expects word for word.
  bool next_is(std::string_view text) {
    return filled_ - at_ > text.size() && same_text({block_.data() + at_, text.size()}, text) &&
           take_ahead(text.size());
  }
  // Takes the next line when it is the `size` bytes ahead, which the caller
  // knows hold no line feed, and its line end lies in the block, as next()
  // would have; false otherwise, taking nothing. For a reader that has
  // found where a line ends by reading it from the block.
  bool take_ahead(std::size_t size);

  // What is left of the block: the lines ahead, the last of them perhaps cut.
  std::string_view ahead() const { return {block_.data() + at_, filled_ - at_}; }
  std::string_view text() const { return line_; }
  // The number of the line that next() last spoke of.
  std::size_t number() const { return number_; }
  // Every byte taken from the file so far, line ends included.
  std::size_t bytes_taken() const { return before_block_ + at_; }
  PlatformError error() const { return error_; }

 private:
  Status gather();
  bool refill();

  File& file_;
  std::vector<char> block_;
  std::size_t at_ = 0;
  std::size_t filled_ = 0;
  std::string gathered_;  // a line that a block boundary cuts
  std::string_view line_;
  std::size_t number_ = 0;
  std::size_t before_block_ = 0;  // the bytes of the blocks before this one
  PlatformError error_ = PlatformError::kNone;
  bool ended_ = false;
};

inline bool SceneLines::take_ahead(std::size_t size) {
  const char* at = block_.data() + at_;
  const std::size_t left = filled_ - at_;
  if (size > kLongestLine || left <= size) return false;
  const std::size_t feed = at[size] == '\r' ? size + 1 : size;
  if (feed >= left || at[feed] != '\n') return false;
  ++number_;
  at_ += feed + 1;
  line_ = {at, size};
  return true;
}

}  // namespace trivert
