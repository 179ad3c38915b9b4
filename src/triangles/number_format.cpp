#include "triangles/number_format.h"

#include <cmath>
#include <cstdint>

#include "triangles/extended.h"
#include "triangles/power_table.h"

namespace trivert {
namespace {

using Wide = Wide128;

constexpr int kFractionBits = 72;
constexpr int kLongDigits = 16;
constexpr int kShortDigits = 7;
constexpr int kFixedLimit = 7;
// Half a unit in the 16th decimal place, cut to whole units of 2^-64.
constexpr std::uint64_t kRoundingIncrement = 922;
constexpr Extended kOneThreshold = {0xFFFFFFFFFFFFFC66u, -1};
constexpr Extended kOneTenth = {0xCCCCCCCCCCCCCCCDu, -4};

// A magnitude written as 0.d1d2...dn × 10^point; digits are 0 to 9, not chars.
struct Digits {
  char digit[kLongDigits] = {};
  int count = 0;
  int point = 0;

  void drop_trailing_zeros() {
    while (count > 1 && digit[count - 1] == 0) --count;
  }
};

std::int64_t floor_divide(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The decimal exponent E with 10^(E-1) <= x < 10^E, or one less, from the
// biased binary exponent and the top eight significand bits.
int estimate_decimal_exponent(Extended x) {
  const std::int64_t e = x.exponent + Extended::kBias;
  const auto top = static_cast<std::int64_t>(x.significand >> 56);
  return static_cast<int>(
      floor_divide(e * 19728 + floor_divide(e, 256) * 77 + top * 154 - 323162868, 65536));
}

// y below one as a binary fraction of 72 bits; y is at least 2^-8, so every
// significand bit fits.
Wide fraction_bits(Extended y) {
  const int shift = y.exponent + kFractionBits - 63;
  return shift >= 0 ? Wide{y.significand} << shift : Wide{y.significand} >> -shift;
}

Digits sixteen_digits(Extended x) {
  Digits digits;
  digits.point = estimate_decimal_exponent(x);
  Extended y = scale_by_power_of_ten(x, -digits.point);
  if (compare_magnitude(y, kOneThreshold) >= 0) {
    y = multiply(y, kOneTenth);
    ++digits.point;
  }
  const Wide mask = (Wide{1} << kFractionBits) - 1;
  Wide fraction = fraction_bits(y) + (Wide{kRoundingIncrement} << (kFractionBits - 64));
  for (int i = 0; i < kLongDigits; ++i) {
    fraction *= 10;
    digits.digit[i] = static_cast<char>(fraction >> kFractionBits);
    fraction &= mask;
  }
  digits.count = kLongDigits;
  digits.drop_trailing_zeros();
  return digits;
}

// Keeps seven digits, adding one to the seventh when the eighth is 5 or more.
void round_to_seven(Digits& digits) {
  if (digits.count <= kShortDigits) return;
  const bool up = digits.digit[kShortDigits] >= 5;
  digits.count = kShortDigits;
  for (int i = kShortDigits - 1; up && i >= 0; --i) {
    if (++digits.digit[i] < 10) break;
    digits.digit[i] = 0;
    if (i == 0) {
      digits.digit[0] = 1;
      ++digits.point;
    }
  }
  digits.drop_trailing_zeros();
}

void push_digits(SingleText& text, const Digits& digits, int from, int to) {
  for (int i = from; i < to; ++i) text.push_back(static_cast<char>('0' + digits.digit[i]));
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
  if (!std::isfinite(value)) return with_word(text, std::isinf(value) ? "INF" : "NAN");
  Digits digits = sixteen_digits(x.magnitude());
  round_to_seven(digits);
  if (fits_fixed(digits)) {
    write_fixed(text, digits);
  } else {
    write_exponent(text, digits);
  }
  return text;
}

}  // namespace trivert
