#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace trivert {

// Hands out the characters of a number text one at a time, upper-cased, from
// a window of at most 255 characters. A decimal reader passes over blanks,
// tabs, line feeds and carriage returns wherever they stand; a radix reader
// does not. One character can be put back, and is then read again. Borrows
// the text; raises nothing.
class NumberReader {
 public:
  static constexpr int kEnd = -1;
  static constexpr std::size_t kWindow = 255;

  NumberReader(std::string_view text, std::size_t start, bool passes_blanks)
      : text_(text.substr(0, start + std::min(kWindow, text.size() - start))),
        position_(start),
        last_(start),
        passes_blanks_(passes_blanks) {}

  // The next character (0 to 255, letters upper-cased), or kEnd.
  int next() {
    while (passes_blanks_ && position_ < text_.size() && is_blank(text_[position_])) ++position_;
    last_ = position_;
    if (position_ == text_.size()) return kEnd;
    const auto c = static_cast<unsigned char>(text_[position_++]);
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
  }

  void put_back() { position_ = last_; }

  // The index of the next character to be read.
  std::size_t position() const { return position_; }

  static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

 private:
  std::string_view text_;
  std::size_t position_;
  std::size_t last_;
  bool passes_blanks_;
};

}  // namespace trivert
