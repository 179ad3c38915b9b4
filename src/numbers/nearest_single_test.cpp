#include "numbers/nearest_single.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "failures/run_failure.h"

namespace trivert {
namespace {

std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

struct Case {
  const char* text;
  std::uint32_t bits;
};

// Expected patterns worked out by hand from the exact decimal values.
TEST(NearestSingle, RoundsTheDecimalOnceToTheNearestSingle) {
  const Case cases[] = {
      {"12.5", 0x41480000},  // exact
      {"-0.5", 0xBF000000},
      {"0.1", 0x3DCCCCCD},   // 0.1 lies above the midpoint below it
      {"1D2", 0x42C80000},   // 100, the D exponent
      {"&H10", 0x41800000},  // 16, a radix number
      {"1 2", 0x41400000},   // 12: blanks inside a number are passed over
      {"", 0},
      {"x", 0},                        // no digits at all
      {"-0", 0},                       // the scanner's zero has no sign
      {"16777217", 0x4B800000},        // 2^24 + 1: a tie, to the even 2^24
      {"16777219", 0x4B800002},        // 2^24 + 3: a tie, to the even 2^24 + 4
      {"1.17549435E-38", 0x00800000},  // the least normal single
      {"1E-45", 0x00000001},           // 0.71 of the least subnormal: up
      {"7E-46", 0x00000000},           // 0.4995 of it: down to zero
      {"3.4028235E38", 0x7F7FFFFF},    // the largest single
      // 1 + 2^-24 is the midpoint between 1 and the next single; this text
      // lies 4.6e-18 above it. The nearest 64-bit real is the midpoint itself,
      // which would then go to the even 1: rounding once gives the single above.
      {"1.00000005960464478", 0x3F800001},
      {"1.00000005960464477", 0x3F800000},  // just below the midpoint
      // The same at (2^24 + 1) × 2^40, where 16 digits come within half a
      // unit of a 64-bit real: 608 above that midpoint.
      {"1844674517322118E4", 0x5F800001},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bits_of(nearest_single(c.text)), c.bits) << c.text;
  }
}

int failure_code(const char* text) {
  try {
    nearest_single(text);
  } catch (const RunFailure& failure) {
    return failure.code();
  }
  return 0;
}

TEST(NearestSingle, RaisesForValuesNoSingleHolds) {
  EXPECT_EQ(failure_code("3.4028236E38"), code::kOverflow);  // past max + half a unit
  EXPECT_EQ(failure_code("-1E39"), code::kOverflow);
  EXPECT_EQ(failure_code("1E400"), code::kOverflow);  // the scanner's own overflow
  EXPECT_EQ(failure_code("1.5%"), code::kTypeMismatch);
  EXPECT_EQ(failure_code("3.4028234E38"), 0);
}

// The shortest decimal that the standard library writes for a single names
// that single and no other, whatever its size.
TEST(NearestSingle, ReadsBackTheShortestTextOfAnySingle) {
  std::mt19937 random(20240601);
  for (int i = 0; i < 20000; ++i) {
    const auto pattern = static_cast<std::uint32_t>(random()) & 0x7FFFFFFF;
    const float value = std::bit_cast<float>(pattern);
    if (pattern >= 0x7F800000) continue;  // infinities and NaNs
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    const std::string shown(text, end);
    EXPECT_EQ(bits_of(nearest_single(shown)), pattern) << shown;
    EXPECT_EQ(bits_of(nearest_single("-" + shown)), pattern | 0x80000000u) << shown;
  }
}

TEST(NearestSingles, ReadsTheThreeTextsOfAVertexText) {
  using Values = std::array<float, 3>;
  EXPECT_EQ(nearest_singles("1.5         -2          0.25      "), (Values{1.5F, -2.0F, 0.25F}));
  // A top Z begins with a blank; missing coordinates are 0.
  EXPECT_EQ(nearest_singles("1           2            3        "), (Values{1.0F, 2.0F, 3.0F}));
  EXPECT_EQ(nearest_singles("7         "), (Values{7.0F, 0.0F, 0.0F}));
  EXPECT_EQ(nearest_singles("    "), (Values{0.0F, 0.0F, 0.0F}));
}

}  // namespace
}  // namespace trivert
