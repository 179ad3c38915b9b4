#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "numbers/text_word.h"

namespace trivert {

// A plain decimal read as the scanner reads it, bit for bit, only sooner: an
// optional sign, digits with at most one point among them, and at most 18
// digits from the first nonzero one (as many as the scanner's accumulator
// holds). The value is the scanner's own rounding of the digits (through the
// power-of-ten table to 64 bits, then to 53), which is not always the
// correctly rounded value; a minus zero is zero, as the scanner reads it.
// None for every other text, the empty one included. Raises nothing.
std::optional<double> read_plain_decimal(std::string_view text);

// The same with the text's first eight bytes at hand as a little-endian word
// (the first byte lowest, bytes past the text's end zero), as the vertex
// texts of a record carry them: true with the value in `value`, false with
// `value` left as it was. A text of at most eight bytes is read from the word
// at once; inline, since the command line reads three a vertex.
inline bool read_plain_decimal(std::string_view text, std::uint64_t head, double& value);

namespace plain_decimal {
struct Digits;
}  // namespace plain_decimal

// The same, with the digits exactly as written in `read` too (the value the
// text denotes is digits / 10^after_point, after_point the digits after its
// point, negative when it says so), for a reader that wants the decimal
// value besides the scanner's.
inline bool read_plain_decimal(std::string_view text, std::uint64_t head, double& value,
                               plain_decimal::Digits& read);

// The parts of the reading that are rarely needed, kept out of line: a text
// longer than a word, and the scanner's own rounding for a value the
// quotient cannot be trusted with.
bool read_long_plain_decimal(std::string_view text, double& value, plain_decimal::Digits& read);
double plain_digits_as_scanned(std::uint64_t digits, int after_point, bool negative);

// The digits of a plain decimal exactly as written (its value is
// digits / 10^after_point, negative when it says so): false for every other
// text, the empty one included. Raises nothing.
bool read_plain_digits(std::string_view text, plain_decimal::Digits& read);

namespace plain_decimal {

inline constexpr std::uint64_t kHighNibbles = repeated_byte(0xF0);
inline constexpr std::uint64_t kZeros = repeated_byte('0');
inline constexpr std::uint64_t kSixes = repeated_byte(6);
inline constexpr int kMostAfterPoint = 18;

inline constexpr std::array<std::uint64_t, kMostAfterPoint + 1> kPowers = [] {
  std::array<std::uint64_t, kMostAfterPoint + 1> powers{};
  powers[0] = 1;
  for (std::size_t n = 1; n < powers.size(); ++n) powers[n] = powers[n - 1] * 10;
  return powers;
}();
// The same as reals, each exact.
inline constexpr std::array<double, kMostAfterPoint + 1> kRealPowers = [] {
  std::array<double, kMostAfterPoint + 1> powers{};
  for (std::size_t n = 0; n < powers.size(); ++n) powers[n] = static_cast<double>(kPowers[n]);
  return powers;
}();

// Eight digit values, the first (the highest) in the lowest byte, as one
// number: pairs, then fours, then the eight, each step a multiplication.
inline std::uint64_t eight_digits(std::uint64_t values) {
  values = values * 10 + (values >> 8);
  constexpr std::uint64_t kPairs = 0x000000FF000000FF;
  constexpr std::uint64_t kHundredAndMillion = 100 + (1000000ULL << 32);
  constexpr std::uint64_t kOneAndTenThousand = 1 + (10000ULL << 32);
  values =
      ((values & kPairs) * kHundredAndMillion + ((values >> 16) & kPairs) * kOneAndTenThousand) >>
      32;
  return values & 0xFFFFFFFF;
}

// The digits of a plain decimal as a whole number, and how many stand after
// the point.
struct Digits {
  std::uint64_t digits = 0;
  int after_point = 0;
  bool negative = false;
};

// Whether the bytes of `word` that `zeros` holds a '0' for are digits, and
// the others zero: a digit is 0x30 to 0x39, whose high nibble is 3 and stays
// 3 with 6 added.
inline bool only_digits(std::uint64_t word, std::uint64_t zeros) {
  return ((word & kHighNibbles) == zeros) & (((word + kSixes) & kHighNibbles) == zeros);
}

// A plain decimal of `size` (1 to 8) bytes, read from all of them at once
// (the bytes above them zero, as in a head word).
// A sign becomes a leading zero and the first point is shifted out; what is
// left must be digits only. They fill the word from its lowest byte, and
// the empty bytes above stand for zeros after the last digit, each one
// place more after the point: the same value, as the scanner's rounding
// sees it too (its accumulator is filled up with zeros anyway). Signs,
// points and lengths fall at random, so all of it is arithmetic rather than
// branches, and no shift has a varying count.
inline bool read_word(std::uint64_t word, std::size_t size, Digits& read) {
  const auto first = static_cast<unsigned char>(word);
  read.negative = first == '-';
  const bool sign = read.negative | (first == '+');
  word = sign ? (word & ~std::uint64_t{0xFF}) | '0' : word;
  // Exact up to the first point, which is all that is asked of it; none
  // puts it at 8, past every byte. The zero bytes past the text mark none.
  const std::uint64_t points = first_byte_marks(word, '.');
  const auto at = static_cast<std::size_t>(std::countr_zero(points)) / 8;
  const std::uint64_t before = kLowBytes[at];
  word = (word & before) | ((word >> 8) & ~before);
  size -= static_cast<std::size_t>(points != 0);
  const std::uint64_t zeros = kZeros & kLowBytes[size];
  // A digit besides the sign's zero.
  if (!only_digits(word, zeros) || size <= static_cast<std::size_t>(sign)) return false;
  read.digits = eight_digits(word - zeros);
  read.after_point = static_cast<int>(8 - (at < size ? at : size));
  return true;
}

// The scanner's value of a plain decimal, by one division when that is
// provably the same. The scanner rounds twice: to 64 bits through at most
// two rounded table entries (p <= 18 makes |k| <= 35, two octal digits), off
// the exact value v by less than 4 * 2^-64 * v, then to 53 bits. The
// quotient q = D / 10^p is correctly rounded, and when v lies farther than
// that from both rounding midpoints around q, the scanner's 64-bit value lies
// between them too and rounds to q. With q = M * 2^e (e <= 0) and
// R = D * 2^-e - M * 10^p, v - q = R * 2^e / 10^p, the midpoints lie 2^(e-1)
// away and the error stays below 2^(e-8); so |R| <= (1 - 2^-7) * 10^p / 2 is
// enough, which 2|R| + 10^p / 64 < 10^p makes sure of. |R| <= 10^p / 2, so
// R is the difference taken modulo 2^64. A quotient that is a power of two
// has a nearer midpoint below and takes the scanner's way, as does a value
// below 2^-11. Gives the magnitude's bits, or 0 for the scanner's way.
inline std::uint64_t quotient_bits(std::uint64_t digits, int after_point) {
  constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
  constexpr int kFractionBits = 52;
  constexpr int kExponentOfOne = 1075;  // the exponent field of 2^52, plus 52
  const std::uint64_t power = kPowers[static_cast<std::size_t>(after_point)];
  // Below 2^53, so the signed conversion is exact and the shorter one.
  const double quotient = static_cast<double>(static_cast<std::int64_t>(digits)) /
                          kRealPowers[static_cast<std::size_t>(after_point)];
  const auto bits = std::bit_cast<std::uint64_t>(quotient);
  const std::uint64_t fraction = bits & (kExact / 2 - 1);
  const int shift = kExponentOfOne - static_cast<int>(bits >> kFractionBits);  // -e
  if (fraction == 0 || static_cast<unsigned>(shift) > 63) return 0;
  const std::uint64_t off = (digits << shift) - (fraction | kExact / 2) * power;
  const std::uint64_t size = static_cast<std::int64_t>(off) < 0 ? 0 - off : off;
  return 2 * size + (power >> 6) < power ? bits : 0;
}

}  // namespace plain_decimal

namespace plain_decimal {

// The reading itself, leaving the digits of a text of at most a word as
// read_word does (filled up with zeros to eight places).
inline bool read_value(std::string_view text, std::uint64_t head, double& value, Digits& read) {
  if (text.size() - 1 >= 8) return !text.empty() && read_long_plain_decimal(text, value, read);
  if (!read_word(head, text.size(), read)) return false;
  // At most eight digits: the whole number is exact, the point at most 15 in.
  const std::uint64_t bits = plain_decimal::quotient_bits(read.digits, read.after_point);
  if (bits != 0) {
    value = std::bit_cast<double>(bits | std::uint64_t{read.negative} << 63);
  } else {
    value = read.digits == 0
                ? 0.0
                : plain_digits_as_scanned(read.digits, read.after_point, read.negative);
  }
  return true;
}

}  // namespace plain_decimal

inline bool read_plain_decimal(std::string_view text, std::uint64_t head, double& value) {
  plain_decimal::Digits read;
  return plain_decimal::read_value(text, head, value, read);
}

inline bool read_plain_decimal(std::string_view text, std::uint64_t head, double& value,
                               plain_decimal::Digits& read) {
  if (!plain_decimal::read_value(text, head, value, read)) return false;
  if (text.size() <= 8) {
    // The zeros a word filled up with: its places beyond the text's own,
    // one fewer when a point took a byte.
    const int short_by = 8 - static_cast<int>(text.size());
    const int filled = short_by + static_cast<int>(read.after_point > short_by);
    read.digits /= plain_decimal::kPowers[static_cast<std::size_t>(filled)];
    read.after_point -= filled;
  }
  return true;
}

}  // namespace trivert
