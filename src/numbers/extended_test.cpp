#include "numbers/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace trivert {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

Extended make(std::uint64_t significand, int exponent, bool negative = false) {
  return {significand, exponent, negative};
}

void expect_same(Extended actual, Extended expected) {
  EXPECT_EQ(actual.significand, expected.significand);
  EXPECT_EQ(actual.exponent, expected.exponent);
  EXPECT_EQ(actual.negative, expected.negative);
}

TEST(Extended, WidensExactly) {
  expect_same(Extended::from_integer(1), make(kTop, 0));
  expect_same(Extended::from_integer(999999999999999999), make(0xDE0B6B3A763FFFF0u, 59));
  expect_same(Extended::from_real64(-1.5), make(0xC000000000000000u, 0, true));
  expect_same(Extended::from_real64(std::numeric_limits<double>::denorm_min()), make(kTop, -1074));
  expect_same(Extended::from_single(std::numeric_limits<float>::denorm_min()), make(kTop, -149));
  expect_same(Extended::from_single(0x1.fffffep127f), make(0xFFFFFF0000000000u, 127));
  EXPECT_TRUE(Extended::from_single(-0.0f).is_zero());
  EXPECT_TRUE(Extended::from_single(-0.0f).negative);
}

TEST(Extended, ProductsRoundToNearestWithTiesToEven) {
  // (2^64 - 1)^2 = 2^128 - 2^65 + 1: just above the tie below 2^64, rounds up.
  expect_same(multiply(make(~0ull, 0), make(~0ull, 0)), make(0xFFFFFFFFFFFFFFFEu, 1));
  // (2^32 + 1)^2 × 2^... = 2^64 + 2^33 + 1 needs 65 bits: the last one is a
  // quarter unit, dropped.
  const Extended a = make(0x8000000080000000u, 0);
  expect_same(multiply(a, a), make(0x8000000100000000u, 0));
  // 3 × (2^63 + 1): ends in an exact half unit, to even.
  expect_same(multiply(make(0xC000000000000000u, 1), make(kTop | 1, 0)),
              make(0xC000000000000002u, 1));
  expect_same(multiply(make(0xC000000000000000u, 1), make(kTop | 3, 0)),
              make(0xC000000000000004u, 1));
  EXPECT_TRUE(multiply(make(kTop, 0, true), Extended{}).negative);
}

TEST(Extended, SumsRoundOnceWithStickyBits) {
  const Extended one = make(kTop, 0);
  // 1 + 2^-64 is a tie: to even, 1. Anything further below tips it up.
  expect_same(add(one, make(kTop, -64)), one);
  expect_same(add(one, make(kTop | 1, -64)), make(kTop | 1, 0));
  expect_same(add(one, make(kTop, -200)), one);
  // 1 - 2^-200 rounds back to 1, not to the value below.
  expect_same(add(one, make(kTop, -200, true)), one);
  // 1 - 2^-65 is a tie between 1 and its lower neighbour: to even, 1.
  expect_same(add(one, make(kTop, -65, true)), one);
  expect_same(add(one, make(kTop | 1, -65, true)), make(~0ull, -1));
  // Cancellation is exact.
  expect_same(add(make(kTop | 1, 0), make(kTop, 0, true)), make(kTop, -63));
  EXPECT_TRUE(add(one, make(kTop, 0, true)).is_zero());
  EXPECT_FALSE(add(one, make(kTop, 0, true)).negative);
  // A carry out of the top bit.
  expect_same(add(make(~0ull, 0), make(kTop, -63)), make(kTop, 1));
}

TEST(Extended, RoundsToBinaryFormatsDownToSubnormals) {
  const auto real64 = [](Extended x) { return std::bit_cast<double>(round_to_real64_bits(x)); };
  const auto single = [](Extended x) { return std::bit_cast<float>(round_to_single_bits(x)); };
  EXPECT_EQ(real64(make(kTop | (1ull << 10), 0)), 1.0);            // tie, to even
  EXPECT_EQ(real64(make(kTop | (3ull << 10), 0)), 1.0 + 0x1p-51);  // tie, to even
  EXPECT_EQ(real64(make(kTop | (1ull << 10) | 1, 0)), 1.0 + 0x1p-52);
  EXPECT_EQ(real64(make(~0ull, 0)), 2.0);  // carry into the exponent
  EXPECT_EQ(real64(make(kTop, -1075)), 0.0);
  EXPECT_EQ(real64(make(kTop | 1, -1075)), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(real64(make(0xC000000000000000u, -1075)), std::numeric_limits<double>::denorm_min());
  // 1.5 units of the least subnormal: a tie, to even.
  EXPECT_EQ(real64(make(0xC000000000000000u, -1074)),
            2 * std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(real64(make(kTop, -1076)), 0.0);
  EXPECT_EQ(real64(make(~0ull, -1023)), 0x1p-1022);  // largest subnormal carries to normal
  EXPECT_EQ(std::bit_cast<std::uint64_t>(real64(make(kTop, -2000, true))), kTop);
  EXPECT_EQ(real64(make(0xFFFFFFFFFFFFFBFFu, 1023)), std::numeric_limits<double>::max());
  EXPECT_EQ(single(make(kTop, -150)), 0.0f);
  EXPECT_EQ(single(make(kTop | 1, -150)), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(single(make(0xFFFFFF7FFFFFFFFFu, 127)), std::numeric_limits<float>::max());
  EXPECT_EQ(std::bit_cast<std::uint32_t>(single(make(kTop, -160, true))), 1u << 31);
}

// Where the compiler's long double is the 64-bit-significand format, its
// rounding to nearest must give the very same bits as the software type.
TEST(Extended, AgreesWithHardwareExtendedWhereThereIsOne) {
  if constexpr (std::numeric_limits<long double>::digits != 64) {
    GTEST_SKIP() << "no hardware extended format";
  } else {
    std::mt19937_64 random(5);
    std::uniform_int_distribution<int> exponent(-200, 200);
    const auto draw = [&] { return make(random() | kTop, exponent(random), (random() & 1) != 0); };
    const auto as_long_double = [](Extended x) {
      const long double v = std::ldexp(static_cast<long double>(x.significand), x.exponent - 63);
      return x.negative ? -v : v;
    };
    for (int i = 0; i < 100000; ++i) {
      const Extended a = draw();
      Extended b = draw();
      if (i % 2 == 0) b.exponent = a.exponent - static_cast<int>(random() % 70);
      const Extended product = multiply(a, b);
      const Extended sum = add(a, b);
      ASSERT_EQ(as_long_double(product), as_long_double(a) * as_long_double(b));
      ASSERT_EQ(as_long_double(sum), as_long_double(a) + as_long_double(b));
      ASSERT_EQ(std::bit_cast<double>(round_to_real64_bits(product)),
                static_cast<double>(as_long_double(product)));
      // Singles from below the subnormals up to the largest binade.
      const Extended narrow = make(a.significand, static_cast<int>(random() % 297) - 170);
      ASSERT_EQ(std::bit_cast<float>(round_to_single_bits(narrow)),
                static_cast<float>(as_long_double(narrow)));
    }
  }
}

}  // namespace
}  // namespace trivert
