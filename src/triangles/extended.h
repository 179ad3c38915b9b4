#pragma once

#include <cstdint>

namespace trivert {

// Holds a full product of two significands. __extension__ keeps a pedantic
// build quiet about the type; both supported compilers have it on 64-bit targets.
__extension__ typedef unsigned __int128 Wide128;

// The extended format of the number conversions: a sign, an exponent and a
// 64-bit significand whose leading bit is stored. A nonzero value is
// significand × 2^(exponent − 63) with the top bit of the significand set, so
// `exponent` is the unbiased exponent of the format (biased by 16383 when
// stored). Zero has significand 0.
//
// Done in software so that every platform gives the same bits: each product
// and sum is rounded once to 64 significant bits, to nearest with ties to
// even. The exponent is kept in an int and never checked against the 15-bit
// range; no value the conversions form comes near its ends. Raises nothing.
struct Extended {
  std::uint64_t significand = 0;
  int exponent = 0;
  bool negative = false;

  static constexpr int kBias = 16383;

  bool is_zero() const { return significand == 0; }
  Extended magnitude() const { return {significand, exponent, false}; }

  // Exact conversions into the format.
  static Extended from_integer(std::uint64_t value);
  static Extended from_real64(double value);
  static Extended from_single(float value);
};

// The product and the sum, each rounded once to extended.
Extended multiply(Extended a, Extended b);
Extended add(Extended a, Extended b);

// Compares magnitudes: negative when |a| < |b|, 0 when equal, positive otherwise.
int compare_magnitude(Extended a, Extended b);

// Rounds to the bit pattern of a binary64 or binary32, to nearest with ties to
// even, down to subnormals and zero, keeping the sign. The caller has checked
// that the magnitude lies below the format's overflow bound.
std::uint64_t round_to_real64_bits(Extended x);
std::uint32_t round_to_single_bits(Extended x);

}  // namespace trivert
