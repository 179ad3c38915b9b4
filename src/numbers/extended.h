#pragma once

#include <bit>
#include <cstdint>

namespace trivert {

// Holds a full product of two significands. __extension__ keeps a pedantic
// build quiet about the type; both supported compilers have it on 64-bit targets.
__extension__ using Wide128 = unsigned __int128;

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
//
// The conversions and the product are defined in this header because every
// number read or written goes through them, often several times: inlined,
// they cost a few instructions each.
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

// The product and the sum, each rounded once to extended. The product takes
// nonzero operands normalized, as every value of the format is.
inline Extended multiply(Extended a, Extended b);
Extended add(Extended a, Extended b);

// The sum of two singles widened to extended, rounded once. Kept out of line:
// callers take it only where their exact shortcut does not apply.
Extended add_singles_widened(float a, float b);

// Compares magnitudes: negative when |a| < |b|, 0 when equal, positive otherwise.
inline int compare_magnitude(Extended a, Extended b);

// Rounds to the bit pattern of a binary64 or binary32, to nearest with ties to
// even, down to subnormals and zero, keeping the sign. The caller has checked
// that the magnitude lies below the format's overflow bound.
inline std::uint64_t round_to_real64_bits(Extended x);
inline std::uint32_t round_to_single_bits(Extended x);

// Rounds value × 2^scale, value nonzero, to 64 significant bits, to nearest
// with ties to even. Every bit of `value` takes part, so a sticky bit placed
// in the lowest position counts for whatever was cut off below it.
inline Extended round_wide(Wide128 value, int scale, bool negative);

// Widens the fields of a binary pattern that is zero, subnormal, infinite or
// NaN: `fraction_bits` stored fraction bits, an exponent field of `field_max`
// for infinities and NaN. Those widen to a magnitude past every bound, so
// that they can only overflow. Normal patterns are widened inline.
Extended widen_unusual(std::uint64_t fraction, int field, bool negative, int fraction_bits,
                       int bias, int field_max);

inline Extended Extended::from_integer(std::uint64_t value) {
  if (value == 0) return {};
  const int lead = std::countl_zero(value);
  return {value << lead, 63 - lead, false};
}

inline Extended Extended::from_real64(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto field = static_cast<int>((bits >> 52) & 0x7FF);
  const bool negative = (bits >> 63) != 0;
  if (field == 0 || field == 0x7FF) {
    return widen_unusual(bits & ((std::uint64_t{1} << 52) - 1), field, negative, 52, 1023, 0x7FF);
  }
  // The stored fraction moves to the top, under the leading bit put in place
  // of the lowest exponent bit.
  return {(bits << 11) | (std::uint64_t{1} << 63), field - 1023, negative};
}

inline Extended Extended::from_single(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const auto field = static_cast<int>((bits >> 23) & 0xFF);
  const bool negative = (bits >> 31) != 0;
  if (field == 0 || field == 0xFF) {
    return widen_unusual(bits & ((1u << 23) - 1), field, negative, 23, 127, 0xFF);
  }
  return {(std::uint64_t{bits} << 40) | (std::uint64_t{1} << 63), field - 127, negative};
}

// Rounds a value whose top bit (bit 63 of `high`) is set to its upper 64
// bits, giving the extended value with that exponent (one more after a carry
// out).
inline Extended round_upper_half(std::uint64_t high, std::uint64_t low, int exponent,
                                 bool negative) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  high += (low > kHalf) | ((low == kHalf) & ((high & 1) != 0));
  // Only a significand of all ones carries out, and it carries to 2^64.
  if (high == 0) return {kHalf, exponent + 1, negative};
  return {high, exponent, negative};
}

inline Extended round_wide(Wide128 value, int scale, bool negative) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  const int lead =
      high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
  const Wide128 normal = value << lead;
  return round_upper_half(static_cast<std::uint64_t>(normal >> 64),
                          static_cast<std::uint64_t>(normal), 127 - lead + scale, negative);
}

// Normalized significands make a product of 127 or 128 bits, so at most one
// shift brings its top bit to the top.
inline Extended multiply(Extended a, Extended b) {
  const bool negative = a.negative != b.negative;
  if (a.is_zero() || b.is_zero()) return {0, 0, negative};
  const Wide128 product = Wide128{a.significand} * b.significand;
  auto high = static_cast<std::uint64_t>(product >> 64);
  auto low = static_cast<std::uint64_t>(product);
  int exponent = a.exponent + b.exponent + 1;
  if ((high >> 63) == 0) {
    high = high << 1 | low >> 63;
    low <<= 1;
    --exponent;
  }
  return round_upper_half(high, low, exponent, negative);
}

inline int compare_magnitude(Extended a, Extended b) {
  if (a.is_zero() || b.is_zero()) return static_cast<int>(!a.is_zero()) - !b.is_zero();
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  if (a.significand != b.significand) return a.significand < b.significand ? -1 : 1;
  return 0;
}

// Keeps the upper `64 - drop` bits of a significand, drop 11 to 64, rounding
// what is dropped to nearest with ties to even. A carry may make the result
// one bit longer; the caller's field arithmetic takes it.
inline std::uint64_t round_away_low_bits(std::uint64_t significand, int drop) {
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  // Ties go to even: a kept 0 (always the case when nothing is kept) stays.
  const std::uint64_t kept = drop == 64 ? 0 : significand >> drop;
  const std::uint64_t rest = significand & (half + (half - 1));
  // Bitwise operators rather than && and ||: no branch on the rounding bits.
  return kept + ((rest > half) | ((rest == half) & ((kept & 1) != 0)));
}

// Rounds a magnitude to a binary format of `precision` significant bits whose
// least normal exponent is `min_exponent`, giving the pattern without sign.
// Below the normal range fewer bits are kept, down to none.
inline std::uint64_t round_magnitude(Extended x, int precision, int min_exponent, int bias) {
  if (x.is_zero()) return 0;
  // A carry out of the kept bits lands in the exponent field, where it belongs:
  // the largest subnormal becomes the least normal, a full significand the
  // next power of two.
  if (x.exponent >= min_exponent) {
    const auto field = static_cast<std::uint64_t>(x.exponent + bias - 1);
    return (field << (precision - 1)) + round_away_low_bits(x.significand, 64 - precision);
  }
  const int keep = precision - (min_exponent - x.exponent);
  if (keep < 0) return 0;
  return round_away_low_bits(x.significand, 64 - keep);
}

inline std::uint64_t round_to_real64_bits(Extended x) {
  const std::uint64_t sign = x.negative ? std::uint64_t{1} << 63 : 0;
  return sign | round_magnitude(x, 53, -1022, 1023);
}

inline std::uint32_t round_to_single_bits(Extended x) {
  const std::uint32_t sign = x.negative ? 1u << 31 : 0;
  return sign | static_cast<std::uint32_t>(round_magnitude(x, 24, -126, 127));
}

}  // namespace trivert
