#include "failures/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace trivert {
namespace {

TEST(ShownText, ControlBytesBecomeVisibleEscapes) {
  struct Case {
    std::string outside;
    std::string shown;
  };
  const Case cases[] = {
      {"plain name.vtx", "plain name.vtx"},
      {"\x1b]2;PWNED\a\x1b[2J.vtx", "\\e]2;PWNED\\a\\e[2J.vtx"},
      {"a\ntrivert: b.vtx", "a\\ntrivert: b.vtx"},
      {"cr\rtab\tbs\bvt\vff\f", "cr\\rtab\\tbs\\bvt\\vff\\f"},
      {std::string("nul\0one\x01us\x1f"
                   "del\x7f",
                   15),
       "nul\\x00one\\x01us\\x1fdel\\x7f"},
      // Backslashes of Windows folders and the bytes of other alphabets stay.
      {"C:\\cad\\caf\xc3\xa9.vtx", "C:\\cad\\caf\xc3\xa9.vtx"},
      // C1 controls, alone and in UTF-8; a character whose last byte falls
      // in their range (U+00C5, U+20AC, U+1F600) stays whole.
      {"a\x9b"
       "2Jb\x85",
       "a\\x9b2Jb\\x85"},
      {"\xc2\x9b"
       "31m\xc2\x80\xc2\xa0",
       "\\xc2\\x9b31m\\xc2\\x80\xc2\xa0"},
      {"\xc3\x85\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\x85\xe2\x82\xac\xf0\x9f\x98\x80"},
      // Cut or overlong sequences are bytes of their own.
      {"\xe2\x82"
       "x\xc0\x9b\xe0\x82\x9b\xc2",
       "\xe2\\x82x\xc0\\x9b\xe0\\x82\\x9b\xc2"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown_text(c.outside), c.shown);
}

// No control of either set survives, alone or in UTF-8, whatever bytes
// stand around it.
TEST(ShownText, NoControlByteSurvives) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) {
    every += static_cast<char>(byte);
    every += "\xc2";
    every += static_cast<char>(byte);
  }
  const std::string shown = shown_text(every);
  for (std::size_t at = 0; at < shown.size(); ++at) {
    const auto byte = static_cast<unsigned char>(shown[at]);
    EXPECT_TRUE(byte >= 32 && byte != 127) << int{byte};
    const bool c1_in_utf8 = byte == 0xC2 && at + 1 < shown.size() &&
                            (static_cast<unsigned char>(shown[at + 1]) & 0xE0) == 0x80;
    EXPECT_FALSE(c1_in_utf8) << at;
  }
}

}  // namespace
}  // namespace trivert
