#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// For the tests of made corners: the double nearest to a rational p / q ×
// 2^twos, ties to the even one, by integer division in 128 bits, so that a
// made corner is judged against the exact crossing, not against the
// program's own arithmetic. Header only; no part of the program.
namespace trivert::testing {

__extension__ using Int128 = __int128;
__extension__ using Unsigned128 = unsigned __int128;

inline int bits_of(Unsigned128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// For q > 0 below 2^70, and a result below the largest double.
inline double nearest_double(Int128 p, Int128 q, int twos) {
  if (p == 0) return 0;
  const Unsigned128 magnitude_p =
      p < 0 ? static_cast<Unsigned128>(-p) : static_cast<Unsigned128>(p);
  const auto q_bits = bits_of(static_cast<Unsigned128>(q));
  // numerator / denominator = |p| / q × 2^by.
  const auto parts = [&](int by, Unsigned128& numerator, Unsigned128& denominator) {
    numerator = magnitude_p;
    denominator = static_cast<Unsigned128>(q);
    if (by >= 0) {
      numerator <<= by;
    } else {
      denominator <<= -by;
    }
  };
  // A quotient from 2^52 up to 2^53, or less where the subnormals' last
  // place is 2^-1074.
  int shift = 53 - (bits_of(magnitude_p) - q_bits);
  Unsigned128 numerator = 0, denominator = 0;
  parts(shift, numerator, denominator);
  if (numerator / denominator >= (Unsigned128{1} << 53)) --shift;
  if (twos - shift < -1074) shift = twos + 1074;
  parts(shift, numerator, denominator);
  Unsigned128 whole = numerator / denominator;
  const Unsigned128 twice_rest = 2 * (numerator % denominator);
  if (twice_rest > denominator || (twice_rest == denominator && (whole & 1) != 0)) ++whole;
  const double magnitude = std::ldexp(static_cast<double>(whole), twos - shift);
  return p < 0 ? -magnitude : magnitude;
}

}  // namespace trivert::testing
