#include "triangles/extended.h"

#include <algorithm>
#include <bit>

namespace trivert {
namespace {

using Wide = Wide128;

// Rounds value × 2^scale, value nonzero, to 64 significant bits, to nearest
// with ties to even. Every bit of `value` takes part, so a sticky bit placed
// in the lowest position counts for whatever was cut off below it.
Extended round_wide(Wide value, int scale, bool negative) {
  const int top = value >> 64 ? 127 - std::countl_zero(static_cast<std::uint64_t>(value >> 64))
                              : 63 - std::countl_zero(static_cast<std::uint64_t>(value));
  const int cut = top - 63;
  if (cut <= 0) {
    return {static_cast<std::uint64_t>(value << -cut), top + scale, negative};
  }
  Wide kept = value >> cut;
  const Wide rest = value & ((Wide{1} << cut) - 1);
  const Wide half = Wide{1} << (cut - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  if (kept >> 64) return {std::uint64_t{1} << 63, top + scale + 1, negative};
  return {static_cast<std::uint64_t>(kept), top + scale, negative};
}

// Rounds a magnitude to a binary format of `precision` significant bits whose
// least normal exponent is `min_exponent`, giving the pattern without sign.
// Below the normal range fewer bits are kept, down to none.
std::uint64_t round_magnitude(Extended x, int precision, int min_exponent, int bias) {
  if (x.is_zero()) return 0;
  const int keep = precision - std::max(0, min_exponent - x.exponent);
  if (keep < 0) return 0;
  const int drop = 64 - keep;
  Wide kept = Wide{x.significand} >> drop;
  const Wide rest = Wide{x.significand} & ((Wide{1} << drop) - 1);
  const Wide half = Wide{1} << (drop - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  // A carry out of the kept bits lands in the exponent field, where it belongs:
  // the largest subnormal becomes the least normal, a full significand the
  // next power of two.
  if (x.exponent < min_exponent) return static_cast<std::uint64_t>(kept);
  const auto field = static_cast<std::uint64_t>(x.exponent + bias - 1);
  return (field << (precision - 1)) + static_cast<std::uint64_t>(kept);
}

// Widens a binary pattern: `fraction_bits` stored fraction bits, an exponent
// field of `field_max` for infinities and NaN. Those widen to a magnitude past
// every bound, so that they can only overflow.
Extended widen(std::uint64_t fraction, int field, bool negative, int fraction_bits, int bias,
               int field_max) {
  if (field == field_max) return {std::uint64_t{1} << 63, 2 * Extended::kBias, negative};
  if (field == 0) {
    if (fraction == 0) return {0, 0, negative};
    Extended x = Extended::from_integer(fraction);
    return {x.significand, x.exponent + 1 - bias - fraction_bits, negative};
  }
  const std::uint64_t significand = (fraction | (std::uint64_t{1} << fraction_bits))
                                    << (63 - fraction_bits);
  return {significand, field - bias, negative};
}

}  // namespace

Extended Extended::from_integer(std::uint64_t value) {
  if (value == 0) return {};
  const int lead = std::countl_zero(value);
  return {value << lead, 63 - lead, false};
}

Extended Extended::from_real64(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return widen(bits & ((std::uint64_t{1} << 52) - 1), static_cast<int>((bits >> 52) & 0x7FF),
               (bits >> 63) != 0, 52, 1023, 0x7FF);
}

Extended Extended::from_single(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  return widen(bits & ((1u << 23) - 1), static_cast<int>((bits >> 23) & 0xFF), (bits >> 31) != 0,
               23, 127, 0xFF);
}

Extended multiply(Extended a, Extended b) {
  const bool negative = a.negative != b.negative;
  if (a.is_zero() || b.is_zero()) return {0, 0, negative};
  return round_wide(Wide{a.significand} * b.significand, a.exponent + b.exponent - 126, negative);
}

Extended add(Extended a, Extended b) {
  if (a.is_zero() && b.is_zero()) return {0, 0, a.negative && b.negative};
  if (a.is_zero()) return b;
  if (b.is_zero()) return a;
  if (compare_magnitude(a, b) < 0) std::swap(a, b);
  // Both significands sit 63 places up, so the smaller one keeps 63 guard
  // bits below its last place and a sticky bit for anything further down.
  const Wide large = Wide{a.significand} << 63;
  const Wide small_exact = Wide{b.significand} << 63;
  const int distance = a.exponent - b.exponent;
  Wide small = 1;
  if (distance < 127) {
    small = small_exact >> distance;
    if ((small << distance) != small_exact) small |= 1;
  }
  const Wide sum = a.negative == b.negative ? large + small : large - small;
  if (sum == 0) return {};
  return round_wide(sum, a.exponent - 126, a.negative);
}

int compare_magnitude(Extended a, Extended b) {
  if (a.is_zero() || b.is_zero()) return static_cast<int>(!a.is_zero()) - !b.is_zero();
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  if (a.significand != b.significand) return a.significand < b.significand ? -1 : 1;
  return 0;
}

std::uint64_t round_to_real64_bits(Extended x) {
  const std::uint64_t sign = x.negative ? std::uint64_t{1} << 63 : 0;
  return sign | round_magnitude(x, 53, -1022, 1023);
}

std::uint32_t round_to_single_bits(Extended x) {
  const std::uint32_t sign = x.negative ? 1u << 31 : 0;
  return sign | static_cast<std::uint32_t>(round_magnitude(x, 24, -126, 127));
}

}  // namespace trivert
