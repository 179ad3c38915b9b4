#include "numbers/extended.h"

#include <utility>

namespace trivert {
namespace {

using Wide = Wide128;

}  // namespace

Extended widen_unusual(std::uint64_t fraction, int field, bool negative, int fraction_bits,
                       int bias, int field_max) {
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

Extended add(Extended a, Extended b) {
  if (a.is_zero() && b.is_zero()) return {0, 0, a.negative && b.negative};
  if (a.is_zero()) return b;
  if (b.is_zero()) return a;
  if (compare_magnitude(a, b) < 0) std::swap(a, b);
  // Both significands sit 63 places up, so the smaller one keeps 63 guard
  // bits below its last place and a sticky bit for anything further down.
  const Wide large = Wide{a.significand} << 63;
  const int distance = a.exponent - b.exponent;
  Wide small = 1;
  if (distance < 127) {
    small = (Wide{b.significand} << 63) >> distance;
    // Past 63 places the lowest distance − 63 bits of b fall off the end.
    if (distance > 63 && (b.significand << (127 - distance)) != 0) small |= 1;
  }
  const Wide sum = a.negative == b.negative ? large + small : large - small;
  if (sum == 0) return {};
  return round_wide(sum, a.exponent - 126, a.negative);
}

Extended add_singles_widened(float a, float b) {
  return add(Extended::from_single(a), Extended::from_single(b));
}

}  // namespace trivert
