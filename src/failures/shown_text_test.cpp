/*
 * Checks shown_text on chosen texts with their exact escapes, then on all 256 byte values at once.
 */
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
  // The text with a NUL needs its length, 15, or it would end at that byte; its literal is split
  // so that \x1f does not take the d of del as another digit.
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
  };
  for (const Case& c : cases) EXPECT_EQ(shown_text(c.outside), c.shown);
}

TEST(ShownText, NoByteBelowThirtyTwoSurvives) {
  std::string every;
  // An int counter can reach 256, where an unsigned char would wrap to 0.
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  for (const char c : shown_text(every)) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 32 && byte != 127) << int{byte};
  }
}

}  // namespace
}  // namespace trivert
