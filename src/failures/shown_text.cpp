#include "failures/shown_text.h"

#include <array>

namespace trivert {
namespace {

// The escapes that have a letter; every other control byte is \xHH.
constexpr std::array<char, 32> kLetterOf = [] {
  std::array<char, 32> letters{};
  letters[7] = 'a';
  letters[8] = 'b';
  letters[9] = 't';
  letters[10] = 'n';
  letters[11] = 'v';
  letters[12] = 'f';
  letters[13] = 'r';
  letters[27] = 'e';
  return letters;
}();

constexpr bool is_control(unsigned char byte) { return byte < 32 || byte == 127; }

void append_escape(unsigned char byte, std::string& shown) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  shown += '\\';
  if (byte < 32 && kLetterOf[byte] != 0) {
    shown += kLetterOf[byte];
    return;
  }
  shown += 'x';
  shown += kDigits[byte >> 4];
  shown += kDigits[byte & 15];
}

}  // namespace

std::string shown_text(std::string_view outside) {
  std::string shown;
  shown.reserve(outside.size());
  for (const char c : outside) {
    const auto byte = static_cast<unsigned char>(c);
    if (is_control(byte)) {
      append_escape(byte, shown);
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string quoted_text(std::string_view outside) {
  // Built by appending: "'" + shown_text(...) draws a false overlapping-copy
  // warning from MinGW's GCC 12.
  std::string quoted(1, '\'');
  quoted += shown_text(outside);
  quoted += '\'';
  return quoted;
}

}  // namespace trivert
