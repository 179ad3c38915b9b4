#include "numbers/plain_decimal.h"

#include <array>
#include <bit>
#include <cstring>

#include "numbers/number_scan.h"
#include "numbers/text_word.h"

namespace trivert {
namespace {

// The number of decimal digits of a value from 1 to 10^18.
int decimal_digits(std::uint64_t value) {
  const int guess = (static_cast<int>(std::bit_width(value)) * 1233) >> 12;
  return guess + static_cast<int>(value >= plain_decimal::kPowers[static_cast<std::size_t>(guess)]);
}

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// A plain decimal of any length, one character at a time.
bool read_text(std::string_view text, plain_decimal::Digits& read) {
  std::size_t at = 0;
  read.negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') ++at;
  bool point = false;
  bool digit = false;
  int taken = 0;
  for (; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!is_digit(c)) return false;
    digit = true;
    if (point) ++read.after_point;
    if (taken == 0 && c == '0') continue;
    if (++taken > kDecimalAccumulatorDigits) return false;
    read.digits = read.digits * 10 + (c - '0');
  }
  return digit;
}

// A plain decimal of 9 to 16 bytes with at most 15 digits: its digits laid
// into two words with zeros before them, each word read at once. False
// where that does not apply (read_text then decides).
bool read_two_words(std::string_view text, plain_decimal::Digits& read) {
  read.negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::size_t count = text.size() - (point == std::string_view::npos ? 0 : 1);
  if (count > 15 || count == 0) return false;
  std::array<char, 16> laid;
  laid.fill('0');
  char* const start = laid.data() + laid.size() - count;
  if (point == std::string_view::npos) {
    std::memcpy(start, text.data(), count);
  } else {
    std::memcpy(start, text.data(), point);
    std::memcpy(start + point, text.data() + point + 1, text.size() - point - 1);
    read.after_point = static_cast<int>(text.size() - point - 1);
  }
  const std::uint64_t high = text_word(laid.data());
  const std::uint64_t low = text_word(laid.data() + 8);
  if (!plain_decimal::only_digits(high, plain_decimal::kZeros) ||
      !plain_decimal::only_digits(low, plain_decimal::kZeros)) {
    return false;
  }
  read.digits = plain_decimal::eight_digits(high - plain_decimal::kZeros) * 100000000 +
                plain_decimal::eight_digits(low - plain_decimal::kZeros);
  return true;
}

}  // namespace

double plain_digits_as_scanned(std::uint64_t digits, int after_point, bool negative) {
  const int taken = digits == 0 ? 0 : decimal_digits(digits);
  double value = 0.0;
  // At most 18 digits and no exponent: far inside the range.
  real64_of_digits(digits, taken, taken - kDecimalAccumulatorDigits - after_point, negative, value);
  return value;
}

bool read_long_plain_decimal(std::string_view text, double& value, plain_decimal::Digits& read) {
  if (!read_plain_digits(text, read)) return false;
  constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
  if (read.digits != 0 && read.digits < kExact &&
      read.after_point <= plain_decimal::kMostAfterPoint) {
    const std::uint64_t bits = plain_decimal::quotient_bits(read.digits, read.after_point);
    if (bits != 0) {
      value = std::bit_cast<double>(bits | std::uint64_t{read.negative} << 63);
      return true;
    }
  }
  value = plain_digits_as_scanned(read.digits, read.after_point, read.negative);
  return true;
}

bool read_plain_digits(std::string_view text, plain_decimal::Digits& read) {
  read = {};
  if (text.size() > 8 && text.size() <= 16 && read_two_words(text, read)) return true;
  read = {};
  return !text.empty() && read_text(text, read);
}

std::optional<double> read_plain_decimal(std::string_view text) {
  double value = 0.0;
  if (!read_plain_decimal(text, head_word(text), value)) return std::nullopt;
  return value;
}

}  // namespace trivert
