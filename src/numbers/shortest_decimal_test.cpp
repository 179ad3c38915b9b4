#include "numbers/shortest_decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "failures/run_failure.h"
#include "numbers/number_scan.h"

namespace trivert {
namespace {

TEST(CommonDecimal, TakesOnlyTheFormEveryReaderTakes) {
  for (const char* text : {"0", "-0", "+5", "12.25", "-0.5", "1e5", "1E+5", "2.5e-07", "007"}) {
    EXPECT_TRUE(is_common_decimal(text)) << text;
  }
  for (const char* text : {"", ".5", "5.", "-.5", "1D1", "&H10", "5!", "1#", "1e", "1e+", "1.e5",
                           "--1", "1 ", "6\t3", "0x10", "1e5.0", "+", "."}) {
    EXPECT_FALSE(is_common_decimal(text)) << text;
  }
}

// Every text it writes is of the common form and reads back as its value,
// and none shorter would do for a few values where that is plain to see.
TEST(ShortestDecimal, ReadsBackAsItsValueInTheCommonForm) {
  EXPECT_EQ(shortest_decimal(0.5), "0.5");
  EXPECT_EQ(shortest_decimal(16), "16");
  EXPECT_EQ(shortest_decimal(1e16), "1e+16");
  EXPECT_EQ(shortest_decimal(0.1), "0.1");
  EXPECT_EQ(shortest_decimal(-2.5e-7), "-2.5e-07");
  for (const double value :
       {1.0 / 3, -123456.78, 5e-324, std::numeric_limits<double>::max(), 0x1p-1022, 1e21, 3e-5}) {
    const std::string text = shortest_decimal(value);
    EXPECT_TRUE(is_common_decimal(text)) << text;
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, value) << text;
  }
}

// Whether the scanner reads the text as `value`; one beyond its range reads
// as nothing.
bool scans_back(const std::string& text, double value) {
  try {
    return read_whole_number(text) == value;
  } catch (const RunFailure&) {
    return false;
  }
}

int significant_digits(const std::string& text) {
  int count = 0;
  bool leading = true;
  for (const char c : text) {
    if (c == 'e') break;
    leading = leading && (c < '1' || c > '9');
    count += static_cast<int>(!leading && c >= '0' && c <= '9');
  }
  return count;
}

// A decimal of `digits` significant digits, the first at 10^exponent.
struct Candidate {
  std::string text;          // as digits "e" power
  std::size_t shortest = 0;  // the length of its shortest writing in the common form
};

std::size_t shortest_writing(int digits, int exponent, bool negative) {
  const std::size_t power = std::to_string(exponent < 0 ? -exponent : exponent).size();
  const std::size_t scientific =
      static_cast<std::size_t>(digits + (digits > 1 ? 1 : 0) + 2) + std::max<std::size_t>(power, 2);
  std::size_t plain = 0;
  if (exponent >= digits - 1) {
    plain = static_cast<std::size_t>(exponent + 1);
  } else if (exponent >= 0) {
    plain = static_cast<std::size_t>(digits + 1);
  } else {
    plain = static_cast<std::size_t>(digits + 1 - exponent);
  }
  return std::min(scientific, plain) + (negative ? 1 : 0);
}

// The decimals of `digits` significant digits nearest below and above |v|,
// with one more on either side: from v's exact expansion cut off there.
std::vector<Candidate> nearest_of_digits(double value, int digits) {
  std::vector<char> exact(1200);
  std::snprintf(exact.data(), exact.size(), "%.800e", std::fabs(value));
  const std::string expansion(exact.data());
  const std::size_t e = expansion.find('e');
  const int exponent = std::stoi(expansion.substr(e + 1));
  const std::string cut =
      expansion.substr(0, 1) + expansion.substr(2, static_cast<std::size_t>(digits - 1));
  const std::int64_t below = std::stoll(cut);
  std::vector<Candidate> candidates;
  for (std::int64_t d = below - 1; d <= below + 2; ++d) {
    if (d <= 0) continue;
    const int count = static_cast<int>(std::to_string(d).size());
    const int first = exponent + count - digits;
    candidates.push_back({std::string(value < 0 ? "-" : "") + std::to_string(d) + "e" +
                              std::to_string(exponent - (digits - 1)),
                          shortest_writing(count, first, value < 0)});
  }
  return candidates;
}

// What the scanner reads back as each value, and no text of fewer digits
// does: on values where its rounding differs from the correct one (found by
// search with read_whole_number), so that the correctly rounded shortest
// text reads back as another double, or a text shorter than it reads back
// as the value; and on plain ones, which keep std::to_chars's text.
TEST(ShortestScannedDecimal, ReadsBackAndNoShorterTextDoes) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      // The correct shortest text reads back as the double after or before.
      {0x1.34da9b58ee241p+579, "2.3871552257471772e+174"},
      {0x1.abcb3e18327b9p+135, "7.2785363185783885e+40"},
      {-0x0.c41ac38cb2e8bp-1022, "-1.7044808578835298e-308"},
      {0x0.8f324a7387e03p-1022, "1.2446198213663018e-308"},
      // The scanner reads a text shorter than the correct one as the value.
      {0x1.73ec25dc6b6dep+492, "1.85767740413999e+148"},
      {0x1.e954aa04ad4bep+889, "7.88912179286373e+267"},
      {-0x1.832204c3c34dcp-515, "-1.409848127978797e-155"},
      // As std::to_chars writes them.
      {0.5, "0.5"},
      {1e16, "1e+16"},
      {-2.5e-7, "-2.5e-07"},
      {1.0 / 3, "0.3333333333333333"},
      {0x1.322962ad5b832p+56, "86176846665450272"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {0.0, "0"},
  };
  for (const Case& c : cases) {
    const std::string text = shortest_scanned_decimal(c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(is_common_decimal(text)) << text;
    EXPECT_TRUE(scans_back(text, c.value)) << text;
    for (int digits = 1; digits < significant_digits(text); ++digits) {
      for (const Candidate& other : nearest_of_digits(c.value, digits)) {
        if (other.shortest < text.size()) {
          EXPECT_FALSE(scans_back(other.text, c.value)) << text << " " << other.text;
        }
      }
    }
  }
  // The cases where the scanner departs are such cases indeed.
  for (const Case& c : {cases[0], cases[2], cases[4], cases[6]}) {
    EXPECT_NE(shortest_decimal(c.value), c.text);
  }
}

// Over doubles of every range and sign, the text reads back, in the common
// form, and is never longer than the correct shortest one where that reads
// back too.
TEST(ShortestScannedDecimal, ReadsBackOverEveryRange) {
  std::mt19937_64 random(37);
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t bits = random();
    if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFF;  // subnormal
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string text = shortest_scanned_decimal(value);
    ASSERT_TRUE(is_common_decimal(text)) << text;
    ASSERT_TRUE(scans_back(text, value)) << text;
    const std::string correct = shortest_decimal(value);
    if (scans_back(correct, value)) {
      EXPECT_LE(text.size(), correct.size()) << text;
    }
  }
}

}  // namespace
}  // namespace trivert
