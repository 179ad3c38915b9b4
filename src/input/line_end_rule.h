#pragma once

#include <cstddef>

namespace trivert {

// Which line ends a stream of text uses, told by the first carriage return or
// line feed byte in it. When that byte is a line feed (a file written on
// Linux or macOS), every line feed that does not follow a carriage return
// ends a line as a carriage return would. When it is a carriage return, line
// feeds end nothing; the stream is read as the old text convention says.
//
// One object follows one stream from its start, its bytes shown to it in
// order, each once. Raises nothing.
class LineEndRule {
 public:
  // Shows the rule the stream's next byte; true when that byte is a line feed
  // that ends a line alone.
  bool ends_line_alone(unsigned char byte) {
    const bool alone = byte == kLineFeed && decide(byte) == Style::kLineFeed && !after_cr_;
    after_cr_ = byte == kCarriageReturn;
    if (byte == kCarriageReturn) decide(byte);
    return alone;
  }

  // Shows the rule the stream's next `count` bytes, copying them to `into`
  // with a carriage return put before each line feed that ends a line alone,
  // so that the old convention reads them as the lines they are. `into` has
  // room for twice `count`; gives the bytes written there.
  std::size_t copy_with_carriage_returns(const unsigned char* bytes, std::size_t count,
                                         unsigned char* into);

  // True once the stream's first carriage return has settled the old
  // convention: from then on nothing is ever put in.
  bool keeps_every_byte() const { return style_ == Style::kCarriageReturn; }

 private:
  enum class Style { kUndecided, kCarriageReturn, kLineFeed };
  static constexpr unsigned char kLineFeed = '\n';
  static constexpr unsigned char kCarriageReturn = '\r';

  Style decide(unsigned char line_end) {
    if (style_ == Style::kUndecided) {
      style_ = line_end == kLineFeed ? Style::kLineFeed : Style::kCarriageReturn;
    }
    return style_;
  }

  Style style_ = Style::kUndecided;
  bool after_cr_ = false;  // the byte shown last was a carriage return
};

}  // namespace trivert
