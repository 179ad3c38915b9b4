/*
 * Turns each byte value into the UTF-8 text of one picture. A byte is first mapped to a code
 * point, from the table below 32, a fixed glyph for 127 or code page 437 above that, and then
 * encoded.
 */
#include "console/glyphs.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/code_page_437.h"

namespace trivert {
namespace {

// Code points of the bytes below 32: the PC's pictures for the control codes.
constexpr std::array<char16_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr char16_t kDeleteGlyph = 0x2302;

char16_t code_point(unsigned char byte) {
  if (byte < kLowGlyphs.size()) return kLowGlyphs[byte];
  if (byte == 127) return kDeleteGlyph;
  if (byte > 127) return unicode_of_code_page_437(byte);
  return byte;
}

// Three bytes are enough for any char16_t value taken alone. For example, 0x2302 becomes E2 8C 82.
std::string utf8(char16_t point) {
  if (point < 0x80) return {static_cast<char>(point)};
  if (point < 0x800) {
    return {static_cast<char>(0xC0 | (point >> 6)), static_cast<char>(0x80 | (point & 0x3F))};
  }
  return {static_cast<char>(0xE0 | (point >> 12)), static_cast<char>(0x80 | ((point >> 6) & 0x3F)),
          static_cast<char>(0x80 | (point & 0x3F))};
}

std::array<std::string, 256> glyph_table() {
  std::array<std::string, 256> table;
  // An int counter, because an unsigned char would wrap from 255 to 0 and never end the loop.
  for (int byte = 0; byte < 256; ++byte) {
    table[byte] = utf8(code_point(static_cast<unsigned char>(byte)));
  }
  return table;
}

}  // namespace

std::string_view glyph_for_byte(unsigned char byte) {
  // Built on the first call and kept until the program ends, so the returned views stay valid.
  static const std::array<std::string, 256> kTable = glyph_table();
  return kTable[byte];
}

}  // namespace trivert
