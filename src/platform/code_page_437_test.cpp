/*
 * Checks the code page conversions in both directions, first byte by byte over the whole range,
 * then on chosen characters, whole texts and UTF-8 output.
 */
#include "platform/code_page_437.h"

#include <gtest/gtest.h>

namespace trivert {
namespace {

TEST(CodePage437, EveryByteGoesThereAndBack) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    char16_t unit = unicode_of_code_page_437(static_cast<unsigned char>(byte));
    EXPECT_EQ(code_page_437_of(unit), byte) << byte;
  }
}

TEST(CodePage437, KnownCharactersOfBothHalves) {
  EXPECT_EQ(unicode_of_code_page_437('A'), u'A');
  EXPECT_EQ(unicode_of_code_page_437(3), char16_t{3});  // a control code stays one
  EXPECT_EQ(unicode_of_code_page_437(0x82), u'\u00E9');
  EXPECT_EQ(unicode_of_code_page_437(0xC9), u'\u2554');
  EXPECT_EQ(unicode_of_code_page_437(0xFF), u'\u00A0');
}

TEST(CodePage437, CharactersTheCodePageLacksHaveNoByte) {
  EXPECT_EQ(code_page_437_of(u'\u20AC'), std::nullopt);         // euro sign
  EXPECT_EQ(code_page_437_of(u'\u00C0'), std::nullopt);         // A with grave
  EXPECT_EQ(code_page_437_of(char16_t{0xD83D}), std::nullopt);  // half of an emoji
}

TEST(CodePage437, WholeTexts) {
  // The letter after each \x82 is no hexadecimal digit, so the escape ends where it should.
  EXPECT_EQ(unicode_from_code_page_437("\x82t\x82.txt"), u"\u00E9t\u00E9.txt");
  EXPECT_EQ(code_page_437_from_unicode(u"\u00E9t\u00E9.txt"), "\x82t\x82.txt");
  EXPECT_EQ(code_page_437_from_unicode(u"price\u20AC.txt"), std::nullopt);
  EXPECT_EQ(code_page_437_from_unicode(u""), "");
}

TEST(CodePage437, TextsInUtf8) {
  EXPECT_EQ(utf8_from_code_page_437("caf\x82.vtx"), "caf\xC3\xA9.vtx");
  // One text with every encoded length: 0xC9 takes three bytes, 0xFF two, and the control code and
  // the tilde one each.
  EXPECT_EQ(utf8_from_code_page_437("\xC9\xFF\x03~"), "\xE2\x95\x94\xC2\xA0\x03~");
  EXPECT_EQ(utf8_from_code_page_437("\xE0\x9F"), "\xCE\xB1\xC6\x92");  // alpha, florin
  EXPECT_EQ(utf8_from_code_page_437(""), "");
}

}  // namespace
}  // namespace trivert
