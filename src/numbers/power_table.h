#pragma once

#include <array>

#include "numbers/extended.h"

namespace trivert {

// The power-of-ten table of the number conversions: for each exponent n of
// kPowerExponents, the extended value nearest to 10^n and the one nearest to
// 10^−n. The entries are rounded constants in their own right; the negative
// ones are never formed by division. The positive powers up to 10^24 are exact.
inline constexpr int kPowerTableSize = 19;
inline constexpr std::array<int, kPowerTableSize> kPowerExponents = {
    1, 2, 3, 4, 5, 6, 7, 8, 16, 24, 32, 40, 48, 56, 64, 128, 192, 256, 320};

const std::array<Extended, kPowerTableSize>& positive_powers();
const std::array<Extended, kPowerTableSize>& negative_powers();

// The entries themselves, for the inline scaling below.
extern const std::array<Extended, kPowerTableSize> kPositivePowers;
extern const std::array<Extended, kPowerTableSize> kNegativePowers;

// x × 10^k through at most three table entries, one for each octal digit of
// |k| from the lowest up, each product rounded to extended. |k| must not pass
// 383, the largest exponent the table can make up. Raises nothing. Inline,
// since every number read or written is scaled once.
inline Extended scale_by_power_of_ten(Extended x, int k) {
  // The table holds digits 1 to 7 of the two lower octal places and 1 to 5 of
  // the third; an octal digit d at place i is entry 7 × i + d − 1. A zero
  // digit costs nothing: short numbers need one or two products.
  const auto& table = k < 0 ? kNegativePowers : kPositivePowers;
  const auto digits = static_cast<unsigned>(k < 0 ? -k : k);
  if ((digits & 7) != 0) x = multiply(x, table[(digits & 7) - 1]);
  if (((digits >> 3) & 7) != 0) x = multiply(x, table[6 + ((digits >> 3) & 7)]);
  if ((digits >> 6) != 0) x = multiply(x, table[13 + (digits >> 6)]);
  return x;
}

}  // namespace trivert
