/*
 * Converts code page 437 bytes to UTF-16 and back, and to UTF-8. One table serves both directions:
 * its index plus 128 is the byte, so the way to Unicode is a lookup and the way back a linear
 * search. The whole-text functions apply the single-character ones in turn.
 */
#include "platform/code_page_437.h"

#include <algorithm>
#include <array>

namespace trivert {
namespace {

// Bytes 128 to 255.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Below this value byte and code unit are equal; from it on, it is the distance between a byte and
// its table index.
constexpr unsigned char kFirstHigh = 128;

}  // namespace

char16_t unicode_of_code_page_437(unsigned char byte) {
  // Byte 0x82 is 130, so index 2, which holds 0x00E9.
  return byte < kFirstHigh ? char16_t{byte} : kHighHalf[byte - kFirstHigh];
}

std::optional<unsigned char> code_page_437_of(char16_t unit) {
  if (unit < kFirstHigh) return static_cast<unsigned char>(unit);
  // The search takes the first match, so a value entered twice in the table would break the round
  // trip of the later byte.
  const auto* found = std::find(kHighHalf.begin(), kHighHalf.end(), unit);
  if (found == kHighHalf.end()) return std::nullopt;
  return static_cast<unsigned char>(kFirstHigh + (found - kHighHalf.begin()));
}

std::u16string unicode_from_code_page_437(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  // Where char is signed, a high byte is negative; the cast brings it back to 128 to 255 before it
  // is used as an index.
  for (char byte : bytes) text += unicode_of_code_page_437(static_cast<unsigned char>(byte));
  return text;
}

std::optional<std::string> code_page_437_from_unicode(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char16_t unit : text) {
    std::optional<unsigned char> byte = code_page_437_of(unit);
    // One character without a byte voids the whole text; no partial result is returned.
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

std::string utf8_from_code_page_437(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char byte : bytes) {
    const char16_t unit = unicode_of_code_page_437(static_cast<unsigned char>(byte));
    if (unit < 0x80) {
      text += static_cast<char>(unit);
    } else if (unit < 0x800) {
      // Two bytes: 0x00E9 becomes C3 A9.
      text += static_cast<char>(0xC0 | (unit >> 6));
      text += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      // Three bytes: 0x2554 becomes E2 95 94. The table holds no surrogates, so no longer form is
      // needed.
      text += static_cast<char>(0xE0 | (unit >> 12));
      text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return text;
}

}  // namespace trivert
