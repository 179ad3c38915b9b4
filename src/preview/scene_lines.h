#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace trivert {

// The blanks around and between the words of a line, as every layout the
// preview reads allows them.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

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

}  // namespace trivert
