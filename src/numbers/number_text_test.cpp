#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "failures/run_failure.h"
#include "numbers/numbers_places.h"
#include "platform/test_case_label.h"

namespace trivert {
namespace {

std::uint64_t bits_of(double value) { return std::bit_cast<std::uint64_t>(value); }
std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }
float single_of(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// The failure a call raises, or nothing when it returns.
template <typename Call>
std::optional<RunFailure> failure_of(Call call) {
  try {
    call();
  } catch (const RunFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

struct ScanCase {
  std::string text;
  double value;
  std::size_t end;
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ScanNumber : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanNumber, GivesTheValueAndTheEnd) {
  const ScanCase& c = GetParam();
  const ScanResult result = NumberText::scan_number(c.text, Wanted::kReal64);
  EXPECT_EQ(bits_of(result.value), bits_of(c.value)) << result.value;
  EXPECT_EQ(result.end, c.end);
  EXPECT_EQ(bits_of(NumberText::parse_number(c.text)), bits_of(c.value));
}

const std::string kLongZeros(254, '0');

INSTANTIATE_TEST_SUITE_P(
    Decimal, ScanNumber,
    testing::Values(
        // Blanks: passed over before, inside and after the number.
        ScanCase{"12.5      ", 12.5, 10}, ScanCase{"", 0.0, 0}, ScanCase{"   ", 0.0, 3},
        ScanCase{"\t\n 7", 7.0, 4}, ScanCase{"1 2", 12.0, 3}, ScanCase{"- 5", -5.0, 3},
        ScanCase{"1 E 2", 100.0, 5}, ScanCase{"1\r2", 12.0, 3}, ScanCase{"12 x", 12.0, 3},
        // No digits at all reads as 0.
        ScanCase{"abc", 0.0, 0}, ScanCase{"-", 0.0, 1}, ScanCase{".", 0.0, 1},
        ScanCase{"E5", 0.0, 2}, ScanCase{"+", 0.0, 1},
        // Where the number stops.
        ScanCase{"1,5", 1.0, 1}, ScanCase{"1.2.3", 1.2, 3}, ScanCase{"..5", 0.0, 2},
        ScanCase{"5-3", 5.0, 1}, ScanCase{"1E", 1.0, 2}, ScanCase{"1E+", 1.0, 3},
        ScanCase{"1E-x", 1.0, 3},
        // Exponents.
        ScanCase{"1D2", 100.0, 3}, ScanCase{"1e2", 100.0, 3}, ScanCase{"1d-2", 0.01, 4},
        ScanCase{"2.5E+3", 2500.0, 6}, ScanCase{"1E-40000", 0.0, 8},
        // Leading zeros, the point, and 18 truncated digits.
        ScanCase{"000123.4500", 123.45, 11}, ScanCase{"-0.000001", -0.000001, 9},
        ScanCase{"1234567890.123456789012345", 1234567890.12345678, 26},
        ScanCase{"0.99999999999999999999", 0.999999999999999999, 22},
        // Signed zeros: a zero significand is +0, an underflow keeps its sign.
        ScanCase{"-0", 0.0, 2}, ScanCase{"-1E-400", -0.0, 7},
        // The range of a 64-bit real: subnormals, the largest value.
        ScanCase{"4.9406564584124654E-324", std::numeric_limits<double>::denorm_min(), 23},
        ScanCase{"2.5E-324", std::numeric_limits<double>::denorm_min(), 8},
        ScanCase{"2.4E-324", 0.0, 8}, ScanCase{"-2.4E-324", -0.0, 9},
        ScanCase{"2.2250738585072011E-308", 2.2250738585072011E-308, 23},
        ScanCase{"1.79769313486231580E308", std::numeric_limits<double>::max(), 23},
        ScanCase{"1E39", 1E39, 4}, ScanCase{"1E-50", 1E-50, 5},
        // Type marks never change the value.
        ScanCase{"5%", 5.0, 2}, ScanCase{"5 %", 5.0, 3}, ScanCase{"-32768%", -32768.0, 7},
        ScanCase{"40000&", 40000.0, 6}, ScanCase{"-2147483648&", -2147483648.0, 12},
        ScanCase{"5#", 5.0, 2}, ScanCase{"5!", 5.0, 2}, ScanCase{"1.5#x", 1.5, 4},
        // Only the first 255 characters after the leading blanks are read.
        ScanCase{kLongZeros + "12", 1.0, 255}, ScanCase{"  " + kLongZeros + "12", 1.0, 257}),
    label_by(&ScanCase::text));

INSTANTIATE_TEST_SUITE_P(
    Radix, ScanNumber,
    testing::Values(ScanCase{"&H1F", 31.0, 4}, ScanCase{"&h1f", 31.0, 4}, ScanCase{"&O17", 15.0, 4},
                    ScanCase{"&17", 15.0, 3}, ScanCase{" &o18", 1.0, 4}, ScanCase{"&", 0.0, 1},
                    ScanCase{"&HFFFF", -1.0, 6}, ScanCase{"&HFFFF&", 65535.0, 7},
                    ScanCase{"&H8000", -32768.0, 6}, ScanCase{"&H7FFF%", 32767.0, 7},
                    ScanCase{"&H10000", 65536.0, 7}, ScanCase{"&HFFFFFFFF", -1.0, 10},
                    ScanCase{"&H80000000", -2147483648.0, 10}, ScanCase{"&H-1", -1.0, 4},
                    ScanCase{"&H-1%", -1.0, 5}, ScanCase{"&H+A", 10.0, 4}, ScanCase{"&H 1", 0.0, 2},
                    ScanCase{"&H5 %", 5.0, 3}, ScanCase{"&HFG", 15.0, 3}, ScanCase{"&H5#", 5.0, 4},
                    // Past 32 bits the digits wrap around.
                    ScanCase{"&H123456789", 591751049.0, 11},
                    ScanCase{"&H" + kLongZeros + "12", 1.0, 257},
                    ScanCase{"&H" + kLongZeros + "012", 0.0, 257}),
    label_by(&ScanCase::text));

struct FailureCase {
  std::string text;
  Wanted wanted;
  int code;
  NumbersPlace place;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ScanFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ScanFailure, RaisesAtItsPlace) {
  const FailureCase& c = GetParam();
  const auto failure = failure_of([&] { NumberText::scan_number(c.text, c.wanted); });
  ASSERT_TRUE(failure) << c.text;
  EXPECT_EQ(failure->code(), c.code);
  EXPECT_EQ(failure->location().area, Area::kNumbers);
  EXPECT_EQ(failure->location().place, static_cast<std::uint16_t>(c.place));
}

constexpr auto kReal = Wanted::kReal64;
constexpr auto kSingle = Wanted::kSingle;
constexpr int kOverflow = code::kOverflow;
constexpr int kMismatch = code::kTypeMismatch;
constexpr auto kPercent = NumbersPlace::kPercentMismatch;
constexpr auto kAmpersand = NumbersPlace::kAmpersandMismatch;

INSTANTIATE_TEST_SUITE_P(
    All, ScanFailure,
    testing::Values(
        FailureCase{"1E400", kReal, kOverflow, NumbersPlace::kScanOverflow},
        FailureCase{"1E40000", kReal, kOverflow, NumbersPlace::kScanOverflow},
        FailureCase{"1234567890123456789E32767", kReal, kOverflow, NumbersPlace::kScanOverflow},
        FailureCase{"-1.79769313486231581E308", kReal, kOverflow, NumbersPlace::kScanOverflow},
        FailureCase{"1E39", kSingle, kOverflow, NumbersPlace::kScanSingleOverflow},
        FailureCase{"-3.4028236E38", kSingle, kOverflow, NumbersPlace::kScanSingleOverflow},
        FailureCase{"-&H10", kReal, kMismatch, kAmpersand},
        FailureCase{"%", kReal, kMismatch, kPercent},
        // Only blanks, tabs and line feeds come before a radix number.
        FailureCase{"\r&H10", kReal, kMismatch, kAmpersand},
        FailureCase{"5.0%", kReal, kMismatch, kPercent},
        FailureCase{"5.%", kReal, kMismatch, kPercent},
        FailureCase{"1E2%", kReal, kMismatch, kPercent},
        FailureCase{"40000%", kReal, kMismatch, kPercent},
        FailureCase{"32768%", kReal, kMismatch, kPercent},
        FailureCase{"2147483648&", kReal, kMismatch, kAmpersand},
        FailureCase{"99999999999999999999&", kReal, kMismatch, kAmpersand},
        // A mark that does not fit is reported even when the number overflows.
        FailureCase{"1E400&", kReal, kMismatch, kAmpersand},
        FailureCase{"1E999999%", kSingle, kMismatch, kPercent},
        FailureCase{"&HFFFF%", kReal, kMismatch, kPercent},
        FailureCase{"&H80000000&", kReal, kMismatch, kAmpersand},
        FailureCase{"&H123456789&", kReal, kMismatch, kAmpersand},
        FailureCase{"&H123450000%", kReal, kMismatch, kPercent}),
    label_by(&FailureCase::text));

TEST(ScanNumber, SingleWantedGivesTheRoundedSingle) {
  const auto scan = [](const char* text) { return NumberText::scan_number(text, kSingle); };
  EXPECT_EQ(bits_of(scan("0.1").value), bits_of(static_cast<double>(0.1f)));
  EXPECT_EQ(scan("0.1 rest").end, 4u);
  EXPECT_EQ(bits_of(scan("1E-50").value), bits_of(0.0));
  EXPECT_EQ(bits_of(scan("-1E-50").value), bits_of(-0.0));
  EXPECT_EQ(scan("3.4028235E38").value, std::numeric_limits<float>::max());
  EXPECT_EQ(scan("1.4E-45").value, std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(scan("&HFFFF&").value, 65535.0);
}

TEST(ScanNumber, DigitsPastTheEighteenthAreDropped) {
  EXPECT_EQ(bits_of(NumberText::parse_number("123456789.0123456789999999")),
            bits_of(NumberText::parse_number("123456789.012345678")));
  EXPECT_EQ(bits_of(NumberText::parse_number("0.0001234567890123456789999999E3")),
            bits_of(NumberText::parse_number("0.0001234567890123456780000000E3")));
}

TEST(RoundToSingle, RoundsToNearestEvenDownToSubnormals) {
  const auto round = NumberText::round_to_single;
  EXPECT_EQ(round(1.0 + std::ldexp(1.0, -24)), 1.0f);                 // tie, to even
  EXPECT_EQ(round(1.0 + 3 * std::ldexp(1.0, -24)), 1.0f + 0x1p-22f);  // tie, to even
  EXPECT_EQ(round(1.0 + std::ldexp(1.0, -24) + std::ldexp(1.0, -50)), 1.0f + 0x1p-23f);
  EXPECT_EQ(round(0x1p-150), 0.0f);  // half the least subnormal, to even
  EXPECT_EQ(round(0x1.0000000000001p-150), 0x1p-149f);
  EXPECT_EQ(round(0x1.fffffep-127), 0x1p-126f);  // past the largest subnormal, a tie
  EXPECT_EQ(bits_of(round(-1E-50)), bits_of(-0.0f));
  EXPECT_EQ(round(0x1.fffffefffffffp127), std::numeric_limits<float>::max());
}

TEST(RoundToSingle, OverflowsAtHalfAUnitPastTheLargestSingle) {
  for (double value : {0x1.ffffffp127, -0x1.ffffffp127, 1E39, std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::infinity()}) {
    const auto failure = failure_of([&] { NumberText::round_to_single(value); });
    ASSERT_TRUE(failure) << value;
    EXPECT_EQ(failure->code(), code::kOverflow);
    EXPECT_EQ(failure->location().place, static_cast<std::uint16_t>(NumbersPlace::kRoundOverflow));
  }
}

TEST(AddSingles, RoundsTheSumOnce) {
  const auto add = NumberText::add_singles;
  EXPECT_EQ(add(1.0f, 0x1p-24f), 1.0f);                        // tie, to even
  EXPECT_EQ(add(1.0f + 0x1p-23f, 0x1p-24f), 1.0f + 0x1p-22f);  // tie, to even
  EXPECT_EQ(add(1.0f, 0x1p-24f + 0x1p-47f), 1.0f + 0x1p-23f);  // just past the tie
  EXPECT_EQ(add(1.0f, -0x1p-149f), 1.0f);
  EXPECT_EQ(add(0x1p-126f, -0x1p-149f), 0x1.fffffcp-127f);  // into the subnormals
  EXPECT_EQ(add(12.5f, -2.25f), 10.25f);
  EXPECT_EQ(bits_of(add(1.0f, -1.0f)), bits_of(0.0f));
  EXPECT_EQ(bits_of(add(-0.0f, -0.0f)), bits_of(-0.0f));
  EXPECT_EQ(bits_of(add(-0.0f, 0.0f)), bits_of(0.0f));
  EXPECT_EQ(add(std::numeric_limits<float>::max(), 0x1p102f), std::numeric_limits<float>::max());
}

TEST(AddSingles, OverflowsPastTheLargestSingle) {
  const float max = std::numeric_limits<float>::max();
  for (const auto& pair : {std::pair{max, max}, {-max, -max}, {max, 0x1p103f}}) {
    const float a = pair.first;
    const float b = pair.second;
    const auto failure = failure_of([&] { NumberText::add_singles(a, b); });
    ASSERT_TRUE(failure) << a << " + " << b;
    EXPECT_EQ(failure->code(), code::kOverflow);
    EXPECT_EQ(failure->location().place, static_cast<std::uint16_t>(NumbersPlace::kSumOverflow));
  }
}

// Hardware addition of two singles in binary64, rounded to binary32, is the
// exactly rounded sum: 53 bits are more than twice 24 plus one.
TEST(AddSingles, AgreesWithTheExactlyRoundedSum) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> fraction(0, 0x7FFFFF);
  std::uniform_int_distribution<std::uint32_t> field(0, 254);
  std::uniform_int_distribution<std::uint32_t> apart(0, 30);
  std::bernoulli_distribution negative;
  const auto draw = [&](std::uint32_t exponent) {
    return single_of((negative(random) ? 0x80000000u : 0u) | exponent << 23 | fraction(random));
  };
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t exponent = field(random);
    const std::uint32_t distance = apart(random);
    const float a = draw(exponent);
    const float b = draw(exponent > distance ? exponent - distance : 0);
    const double exact = static_cast<double>(a) + static_cast<double>(b);
    if (std::fabs(exact) >= 0x1.ffffffp127) continue;
    ASSERT_EQ(bits_of(NumberText::add_singles(a, b)), bits_of(static_cast<float>(exact)))
        << std::hexfloat << a << " + " << b;
  }
}

// Sums of singles at most 38 binades apart are formed exactly in an integer,
// sums farther apart the general way; full significands of either sign meet
// on both sides of that line.
TEST(AddSingles, AgreesOnBothSidesOfTheExactIntegerSum) {
  for (int distance = 36; distance <= 41; ++distance) {
    for (const float a : {0x1.fffffep0f, -0x1.fffffep0f, 1.0f, -0x1.fffffep127f}) {
      for (const float b : {0x1.fffffep0f, -0x1.fffffep0f, 0x1.000002p0f}) {
        const float small = std::ldexp(b, std::ilogb(a) - distance);
        const double exact = static_cast<double>(a) + static_cast<double>(small);
        ASSERT_EQ(bits_of(NumberText::add_singles(a, small)), bits_of(static_cast<float>(exact)))
            << std::hexfloat << a << " + " << small;
      }
    }
  }
}

struct FormatCase {
  std::uint32_t bits;
  const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << std::hex << c.bits << " \"" << c.text << '"';
}

class FormatSingle : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatSingle, WritesTheNumberText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(NumberText::format_single(single_of(c.bits)).view(), c.text)
      << std::hexfloat << single_of(c.bits);
}

INSTANTIATE_TEST_SUITE_P(
    Fixed, FormatSingle,
    testing::Values(FormatCase{bits_of(0.0f), " 0"}, FormatCase{bits_of(-0.0f), " 0"},
                    FormatCase{bits_of(0.5f), " .5"}, FormatCase{bits_of(-0.25f), "-.25"},
                    FormatCase{bits_of(1.0f), " 1"}, FormatCase{bits_of(100.0f), " 100"},
                    FormatCase{bits_of(12.5f), " 12.5"}, FormatCase{bits_of(-13.75f), "-13.75"},
                    FormatCase{bits_of(1234567.0f), " 1234567"},
                    FormatCase{bits_of(9999999.0f), " 9999999"},
                    FormatCase{bits_of(1.234567f), " 1.234567"}, FormatCase{bits_of(0.1f), " .1"},
                    FormatCase{bits_of(1E-7f), " .0000001"},
                    FormatCase{bits_of(1.5E-5f), " .000015"},
                    FormatCase{bits_of(1.234567E-1f), " .1234567"},
                    FormatCase{bits_of(1E-4f), " .0001"},              // 9.9999997E-5
                    FormatCase{bits_of(0x1.869ffep16f), " 99999.99"},  // 99999.9921875
                    FormatCase{bits_of(0x1.869ffcp16f), " 99999.98"},  // 99999.984375
                    FormatCase{bits_of(0x1.869ffdp16f), " 99999.98"},  // 99999.98828125
                    FormatCase{bits_of(0.99999994f), " .9999999"}),
    label_by(&FormatCase::text));

INSTANTIATE_TEST_SUITE_P(
    Exponent, FormatSingle,
    testing::Values(FormatCase{bits_of(12345678.0f), " 1.234568E+07"},
                    FormatCase{bits_of(1E7f), " 1E+07"}, FormatCase{bits_of(-1E7f), "-1E+07"},
                    FormatCase{bits_of(1.2E-7f), " 1.2E-07"},
                    FormatCase{bits_of(1.234E-5f), " 1.234E-05"},
                    FormatCase{bits_of(1.234567E-8f), " 1.234567E-08"},
                    FormatCase{bits_of(1E8f), " 1E+08"}, FormatCase{bits_of(1E-8f), " 1E-08"},
                    FormatCase{bits_of(0x1p-11f), " 4.882813E-04"},  // exact half, up
                    FormatCase{bits_of(0x1p-10f), " 9.765625E-04"},
                    FormatCase{bits_of(0x1.fffffep127f), " 3.402823E+38"},
                    FormatCase{bits_of(-0x1.fffffep127f), "-3.402823E+38"},
                    FormatCase{1u, " 1.401298E-45"}, FormatCase{0x80000001u, "-1.401298E-45"},
                    FormatCase{0x007FFFFFu, " 1.175494E-38"},  // the largest subnormal
                    FormatCase{0x00800000u, " 1.175494E-38"},  // the least normal
                    FormatCase{bits_of(1E38f), " 1E+38"},
                    FormatCase{bits_of(1E-38f), " 9.999999E-39"}),
    label_by(&FormatCase::text));

// A carry at the eighth digit that runs through the seven before it gives one
// digit in the next place, and can change the notation either way.
INSTANTIATE_TEST_SUITE_P(Carry, FormatSingle,
                         testing::Values(FormatCase{0x3FFFFFFFu, " 2"},        // 1.99999988
                                         FormatCase{0x49F423FFu, " 2000000"},  // 1999999.875
                                         FormatCase{0x358637BDu, " .000001"},  // 9.99999997E-7
                                         FormatCase{0x3C23D70Au, " .01"},      // 9.99999978E-3
                                         FormatCase{0x322BCC77u, " 1E-08"},    // 9.99999994E-9
                                         FormatCase{0x51BA43B7u, " 1E+11"},    // 9.99999980E10
                                         FormatCase{0x7E967699u, " 1E+38"}),
                         label_by(&FormatCase::text));  // 9.99999968E37

// Fixed notation runs to seven digits before or after the point (|q| <= 7,
// q + m <= 7); one more, and it is exponent notation.
INSTANTIATE_TEST_SUITE_P(Boundaries, FormatSingle,
                         testing::Values(FormatCase{bits_of(1000000.0f), " 1000000"},
                                         FormatCase{bits_of(1E7f), " 1E+07"},
                                         FormatCase{bits_of(1234000.0f), " 1234000"},
                                         FormatCase{bits_of(12340000.0f), " 1.234E+07"},
                                         FormatCase{bits_of(0.0000012f), " .0000012"},
                                         FormatCase{bits_of(0.00000012f), " 1.2E-07"},
                                         FormatCase{bits_of(1.000001f), " 1.000001"},
                                         FormatCase{bits_of(123.4567f), " 123.4567"}),
                         label_by(&FormatCase::text));

// Values whose exact decimal has at most seven digits are written from those
// digits; with eight, or past 2^23, they take the general steps.
INSTANTIATE_TEST_SUITE_P(ExactDigits, FormatSingle,
                         testing::Values(FormatCase{bits_of(8388608.0f), " 8388608"},
                                         FormatCase{bits_of(16777216.0f), " 1.677722E+07"},
                                         FormatCase{bits_of(1234567.5f), " 1234568"},
                                         FormatCase{bits_of(0.1171875f), " .1171875"}),
                         label_by(&FormatCase::text));

// Written back as text and read again, a single lands within half a unit of
// the seventh significant digit of its value, for every binary exponent.
TEST(FormatSingle, TextReadsBackWithinHalfAUnitOfTheSeventhDigit) {
  std::mt19937 random(11);
  std::uniform_int_distribution<std::uint32_t> fraction(0, 0x7FFFFF);
  for (std::uint32_t field = 0; field < 255; ++field) {
    for (int i = 0; i < 400; ++i) {
      const std::uint32_t low = i == 0 ? 1 : i == 1 ? 0x7FFFFF : fraction(random);
      const float value = single_of(field << 23 | low | (i % 2 == 0 ? 0x80000000u : 0u));
      const SingleText text = NumberText::format_single(value);
      const double back = NumberText::parse_number(text.view());
      const double magnitude = std::fabs(static_cast<double>(value));
      const double unit = std::pow(10.0, std::floor(std::log10(magnitude)) - 6);
      // Exact halves (8.0390625 gives 8.039063) sit on the bound itself; the
      // slack is for the binary64 reading of the text, not for the digits.
      const double slack = magnitude * 0x1p-50;
      ASSERT_LE(std::fabs(back - value), unit / 2 + slack) << text.view();
      ASSERT_EQ(std::signbit(back), std::signbit(value)) << text.view();
      EXPECT_NO_THROW(NumberText::round_to_single(back)) << text.view();
      ASSERT_LE(text.view().size(), 13u);
    }
  }
}

}  // namespace
}  // namespace trivert
