#include "numbers/number_format.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numbers/extended.h"
#include "numbers/power_table.h"

namespace trivert {
namespace {

using Wide = Wide128;

constexpr int kFractionBits = 72;
constexpr int kShortDigits = 7;
constexpr int kFixedLimit = 7;
constexpr std::uint32_t kTenToTheSeventh = 10000000;
// Half a unit in the 16th decimal place, cut to whole units of 2^-64.
constexpr std::uint64_t kRoundingIncrement = 922;
constexpr Extended kOneThreshold = {0xFFFFFFFFFFFFFC66u, -1};
constexpr Extended kOneTenth = {0xCCCCCCCCCCCCCCCDu, -4};

// A magnitude written as 0.d1d2...dn × 10^point, the digits as characters.
struct Digits {
  char digit[kShortDigits] = {};
  int count = 0;
  int point = 0;
};

// The decimal exponent E with 10^(E-1) <= x < 10^E, or one less, from the
// biased binary exponent and the top eight significand bits. The shifts are
// floor divisions by 256 and 65536 (C++20 shifts negative values arithmetically).
int estimate_decimal_exponent(Extended x) {
  const std::int64_t e = x.exponent + Extended::kBias;
  const auto top = static_cast<std::int64_t>(x.significand >> 56);
  return static_cast<int>((e * 19728 + (e >> 8) * 77 + top * 154 - 323162868) >> 16);
}

// y below one as a binary fraction of 72 bits; y is at least 2^-8, so every
// significand bit fits.
Wide fraction_bits(Extended y) {
  const int shift = y.exponent + kFractionBits - 63;
  return shift >= 0 ? Wide{y.significand} << shift : Wide{y.significand} >> -shift;
}

// The sixteen digits that the fraction y + increment gives when it is
// multiplied by ten again and again are its decimal expansion, so the first
// eight are the whole part of fraction × 10^8. Rounding them to seven, half
// up, is the whole part of fraction × 10^7 + 1/2. The later digits never
// change the result: past seven digits only the eighth decides, and with
// seven or fewer the eighth is a zero. A carry out of all seven digits gives
// 10^7 here.
std::uint32_t rounded_seven_digits(Extended y) {
  const Wide fraction = fraction_bits(y) + (Wide{kRoundingIncrement} << (kFractionBits - 64));
  const Wide half = Wide{1} << (kFractionBits - 1);
  return static_cast<std::uint32_t>((fraction * kTenToTheSeventh + half) >> kFractionBits);
}

// The characters of the two-digit numbers 00 to 99, two for each.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the seven digits of n below 10^7 and counts them up to the last
// nonzero one. n / 10^6 as a binary fraction with 56 bits after the point,
// rounded up, gives its first digit, then two more for each multiplication
// by a hundred; the error of rounding up stays far below the distance of any
// digit boundary.
void write_seven(std::uint32_t n, Digits& digits) {
  constexpr std::uint64_t kMask = (std::uint64_t{1} << 56) - 1;
  constexpr std::uint64_t kScale = kMask / 1000000 + 1;
  std::uint64_t t = n * kScale;
  digits.digit[0] = static_cast<char>('0' + (t >> 56));
  digits.count = 1;
  for (int i = 1; i < kShortDigits; i += 2) {
    t = (t & kMask) * 100;
    const auto pair = static_cast<unsigned>(t >> 56);
    std::memcpy(&digits.digit[i], &kDigitPairs[2 * std::size_t{pair}], 2);
    if (pair != 0) digits.count = pair % 10 != 0 ? i + 2 : i + 1;
  }
}

// 5^k for k = 0 to 10, the powers that can stay below 10^7.
constexpr std::array<std::uint32_t, 11> kPowersOfFive = {
    1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625};

// The seven digits of a magnitude whose exact decimal value has at most seven
// significant digits: a whole number below 10^7, or m × 2^-k with m odd and
// m × 5^k below 10^7, which is m × 5^k × 10^-k. The general steps give these
// very digits: their products stray from the exact value by a few units of
// 2^-64, far less than the rounding increment, and that increment is far
// less than half a unit in the eighth digit. Gives false for other values.
bool exact_short_digits(Extended x, std::uint32_t& seven, int& point) {
  const int zeros = std::countr_zero(x.significand);
  const std::uint64_t odd = x.significand >> zeros;
  const int scale = x.exponent - 63 + zeros;  // x = odd × 2^scale
  if (scale < -10 || scale > 23 || odd >= kTenToTheSeventh) return false;
  const std::uint64_t exact = scale >= 0 ? odd << scale : odd * kPowersOfFive[-scale];
  if (exact >= kTenToTheSeventh) return false;
  seven = static_cast<std::uint32_t>(exact);
  point = 7 + (scale < 0 ? scale : 0);
  for (; seven < kTenToTheSeventh / 10; seven *= 10) --point;
  return true;
}

// The seven digits of the general steps, rounded half up.
std::uint32_t scaled_seven_digits(Extended x, int& point) {
  point = estimate_decimal_exponent(x);
  Extended y = scale_by_power_of_ten(x, -point);
  if (compare_magnitude(y, kOneThreshold) >= 0) {
    y = multiply(y, kOneTenth);
    ++point;
  }
  const std::uint32_t seven = rounded_seven_digits(y);
  if (seven != kTenToTheSeventh) return seven;
  ++point;
  return seven / 10;
}

// Seven significant digits of x > 0, trailing zeros dropped.
Digits short_digits(Extended x) {
  Digits digits;
  std::uint32_t seven = 0;
  if (!exact_short_digits(x, seven, digits.point)) seven = scaled_seven_digits(x, digits.point);
  write_seven(seven, digits);
  return digits;
}

void push_digits(SingleText& text, const Digits& digits, int from, int to) {
  for (int i = from; i < to; ++i) text.push_back(digits.digit[i]);
}

void push_zeros(SingleText& text, int count) {
  for (int i = 0; i < count; ++i) text.push_back('0');
}

void write_fixed(SingleText& text, const Digits& digits) {
  const int before = digits.point;
  if (before <= 0) {
    text.push_back('.');
    push_zeros(text, -before);
    push_digits(text, digits, 0, digits.count);
  } else if (before >= digits.count) {
    push_digits(text, digits, 0, digits.count);
    push_zeros(text, before - digits.count);
  } else {
    push_digits(text, digits, 0, before);
    text.push_back('.');
    push_digits(text, digits, before, digits.count);
  }
}

void write_exponent(SingleText& text, const Digits& digits) {
  push_digits(text, digits, 0, 1);
  if (digits.count > 1) {
    text.push_back('.');
    push_digits(text, digits, 1, digits.count);
  }
  const int exponent = digits.point - 1;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  text.push_back('E');
  text.push_back(exponent < 0 ? '-' : '+');
  if (magnitude >= 100) text.push_back(static_cast<char>('0' + magnitude / 100));
  text.push_back(static_cast<char>('0' + magnitude / 10 % 10));
  text.push_back(static_cast<char>('0' + magnitude % 10));
}

// Fixed notation needs at most seven digits before and after the point:
// with D × 10^q, |q| <= 7 and q + m <= 7.
bool fits_fixed(const Digits& digits) {
  const int q = digits.point - digits.count;
  return q >= -kFixedLimit && q <= kFixedLimit && digits.point <= kFixedLimit;
}

// No result of this program is an infinity or a NaN (those raise "Overflow"
// first); should one come here anyway it gets a word instead of digits.
SingleText with_word(SingleText& text, const char* word) {
  while (*word != '\0') text.push_back(*word++);
  return text;
}

}  // namespace

SingleText format_single_text(float value) {
  SingleText text;
  Extended x = Extended::from_single(value);
  text.push_back(x.negative && !x.is_zero() ? '-' : ' ');
  if (x.is_zero()) {
    text.push_back('0');
    return text;
  }
  // Infinities and NaN widen to an exponent past every finite single.
  if (x.exponent == 2 * Extended::kBias) {
    return with_word(text, std::isinf(value) ? "INF" : "NAN");
  }
  const Digits digits = short_digits(x.magnitude());
  if (fits_fixed(digits)) {
    write_fixed(text, digits);
  } else {
    write_exponent(text, digits);
  }
  return text;
}

}  // namespace trivert
