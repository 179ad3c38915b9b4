#include "failures/shown_text.h"

#include <array>
#include <cstddef>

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
constexpr bool is_c1(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }
constexpr bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The size of the whole UTF-8 character that starts at `at`, or 0 when the
// bytes there are none (a lone byte of another code page, a cut sequence, an
// overlong form).
std::size_t utf8_size(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t size = 0;
  unsigned char low = 0x80;  // the second byte's range, narrowed for some leads
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  }
  if (size == 0 || at + size > text.size()) return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (second < low || second > high) return 0;
  for (std::size_t k = 2; k < size; ++k) {
    if (!is_continuation(static_cast<unsigned char>(text[at + k]))) return 0;
  }
  return size;
}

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
  for (std::size_t at = 0; at < outside.size();) {
    const auto byte = static_cast<unsigned char>(outside[at]);
    const std::size_t size = byte < 0x80 ? 1 : utf8_size(outside, at);
    const std::size_t taken = size == 0 ? 1 : size;
    const bool c1_in_utf8 =
        size == 2 && byte == 0xC2 && is_c1(static_cast<unsigned char>(outside[at + 1]));
    if (c1_in_utf8) {
      append_escape(byte, shown);
      append_escape(static_cast<unsigned char>(outside[at + 1]), shown);
    } else if (size == 0 ? is_c1(byte) : is_control(byte)) {
      append_escape(byte, shown);
    } else {
      shown.append(outside.substr(at, taken));
    }
    at += taken;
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
