#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trivert {

// Shows the characters of a number text one at a time, from a window of at
// most 255 characters (or as many as the caller asks for). A decimal reader passes over blanks,
// tabs, line feeds and carriage returns wherever they stand; a radix reader does not. A character
// is looked at with peek() and taken with take(), so one that ends the number simply stays where it
// is. Letters are not upper-cased: the few places that look for one accept both cases. Borrows the
// text; raises nothing.
class NumberReader {
 public:
  static constexpr int kEnd = -1;
  static constexpr std::size_t kWindow = 255;

  NumberReader(std::string_view text, std::size_t start, bool passes_blanks,
               std::size_t window = kWindow)
      : text_(text.data()),
        position_(start),
        end_(start + std::min(window, text.size() - start)),
        passes_blanks_(passes_blanks) {}

  // The next character (0 to 255), or kEnd; a decimal reader first moves past
  // the blanks before it.
  int peek() {
    for (; position_ < end_; ++position_) {
      const auto c = static_cast<unsigned char>(text_[position_]);
      // Blanks are the common case: the padding of fixed-width fields.
      if (passes_blanks_ && (c == ' ' || is_blank(static_cast<char>(c)))) continue;
      return c;
    }
    return kEnd;
  }

  // Takes the character peek() gave; not called at the end.
  void take() { ++position_; }

  // The index of the next character to be read.
  std::size_t position() const { return position_; }

  static bool is_blank(char c) {
    constexpr std::uint64_t kBlanks = 1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\r';
    const auto code = static_cast<unsigned char>(c);
    return code <= ' ' && ((kBlanks >> code) & 1) != 0;
  }

 private:
  const char* text_;
  std::size_t position_;
  std::size_t end_;
  bool passes_blanks_;
};

}  // namespace trivert
