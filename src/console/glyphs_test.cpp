/*
 * Checks the glyph of all 256 bytes by decoding its UTF-8 back to a code point. One test rules out
 * control characters everywhere, the other compares printable ASCII and chosen pictures with their
 * expected values.
 */
#include "console/glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace trivert {
namespace {

// Decodes one UTF-8 sequence; -1 when the text is not exactly one code point.
long single_code_point(std::string_view text) {
  if (text.empty()) return -1;
  auto lead = static_cast<unsigned char>(text[0]);
  // The lead byte gives the length. A four-byte sequence counts as 3 here and then fails the size
  // check.
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
  if (text.size() != length) return -1;
  long point = length == 1 ? lead : length == 2 ? (lead & 0x1F) : (lead & 0x0F);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return -1;
    // Each further byte adds six bits: E2 99 AA gives 0x2, then 0x99, then 0x266A.
    point = (point << 6) | (next & 0x3F);
  }
  return point;
}

TEST(GlyphsTest, EveryByteIsOnePrintableCodePoint) {
  for (int byte = 0; byte < 256; ++byte) {
    long point = single_code_point(glyph_for_byte(static_cast<unsigned char>(byte)));
    // The decoder's -1 for malformed text fails here too.
    ASSERT_GE(point, 0x20) << byte;
    EXPECT_NE(point, 0x7F) << byte;
    EXPECT_FALSE(point >= 0x80 && point < 0xA0) << byte;  // the C1 controls
  }
}

TEST(GlyphsTest, PrintableAsciiIsItselfAndOthersArePictures) {
  for (int byte = 32; byte < 127; ++byte) {
    EXPECT_EQ(glyph_for_byte(static_cast<unsigned char>(byte)),
              std::string(1, static_cast<char>(byte)));
  }
  EXPECT_EQ(single_code_point(glyph_for_byte(0)), 0x20);
  EXPECT_EQ(single_code_point(glyph_for_byte(13)), 0x266A);
  EXPECT_EQ(single_code_point(glyph_for_byte(127)), 0x2302);
  EXPECT_EQ(single_code_point(glyph_for_byte(128)), 0xC7);
  EXPECT_EQ(single_code_point(glyph_for_byte(201)), 0x2554);
  EXPECT_EQ(single_code_point(glyph_for_byte(205)), 0x2550);
  EXPECT_EQ(single_code_point(glyph_for_byte(254)), 0x25A0);
  EXPECT_EQ(single_code_point(glyph_for_byte(255)), 0xA0);
}

}  // namespace
}  // namespace trivert
