#include "numbers/shortest_decimal.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/number_scan.h"

namespace trivert {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Passes over the digits from `at`; false when there is none.
bool take_digits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && is_digit(text[at])) ++at;
  return at > start;
}

void take_sign(std::string_view text, std::size_t& at) {
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
}

// A decimal as digits × 10^power.
struct Decimal {
  std::uint64_t digits = 0;
  int power = 0;
  bool negative = false;
};

int digit_count(std::uint64_t digits) {
  int count = 1;
  for (; digits >= 10; digits /= 10) ++count;
  return count;
}

Decimal without_end_zeros(Decimal decimal) {
  for (; decimal.digits != 0 && decimal.digits % 10 == 0; decimal.digits /= 10) ++decimal.power;
  return decimal;
}

// `value` correctly rounded to `precision` significant digits.
Decimal rounded(double value, int precision) {
  std::array<char, 40> text{};
  const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value,
                                                     std::chars_format::scientific, precision - 1);
  const std::string_view digits(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
  Decimal decimal{0, 0, digits.front() == '-'};
  std::size_t at = decimal.negative ? 1 : 0;
  for (; digits[at] != 'e'; ++at) {
    if (is_digit(digits[at])) decimal.digits = decimal.digits * 10 + (digits[at] - '0');
  }
  int exponent = 0;
  std::from_chars(digits.data() + at + (digits[at + 1] == '+' ? 2 : 1), written.ptr, exponent);
  decimal.power = exponent - (precision - 1);
  return decimal;
}

// Whether the scanner reads the decimal as `value`: its one rounding of
// the digits (at most its accumulator's), as it reads any text of them.
bool scans_as(const Decimal& decimal, double value) {
  const int taken = digit_count(decimal.digits);
  double back = 0;
  return real64_of_digits(decimal.digits, taken,
                          decimal.power - (kDecimalAccumulatorDigits - taken), decimal.negative,
                          back) &&
         back == value;
}

// The decimal in plain digits or with an exponent, whichever is shorter,
// plain digits on a tie, as std::to_chars writes its shortest texts.
std::string text_of(const Decimal& decimal) {
  const std::string digits = std::to_string(decimal.digits);
  const int count = static_cast<int>(digits.size());
  const int exponent = decimal.power + count - 1;  // of the first digit
  std::string scientific(1, digits.front());
  if (count > 1) scientific.append(".").append(digits, 1);
  scientific.append(exponent < 0 ? "e-" : "e+");
  if (exponent > -10 && exponent < 10) scientific.append("0");
  scientific.append(std::to_string(exponent < 0 ? -exponent : exponent));
  std::string plain;
  if (exponent >= count - 1) {
    plain.append(digits).append(static_cast<std::size_t>(exponent - count) + 1, '0');
  } else if (exponent >= 0) {
    const std::size_t point = static_cast<std::size_t>(exponent) + 1;
    plain.append(digits, 0, point).append(".").append(digits, point);
  } else {
    plain.append("0.").append(static_cast<std::size_t>(-exponent) - 1, '0').append(digits);
  }
  std::string text = decimal.negative ? "-" : "";
  return text.append(plain.size() <= scientific.size() ? plain : scientific);
}

// The decimal of fewest digits that the scanner reads as `value`. Of the
// decimals of one precision, only the nearest to `value` on either side may
// read back as it (the scanner rounds monotonically): the correctly rounded
// one and its neighbour on the other side. Seventeen digits always do; none
// is not reached.
std::optional<Decimal> fewest_digits_scanned(double value) {
  for (int precision = 1; precision <= kDecimalAccumulatorDigits; ++precision) {
    const Decimal nearest = rounded(value, precision);
    for (const int step : {0, -1, 1}) {
      Decimal candidate = nearest;
      candidate.digits += static_cast<std::uint64_t>(step);
      candidate = without_end_zeros(candidate);
      if (candidate.digits != 0 && scans_as(candidate, value)) return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace

bool is_common_decimal(std::string_view text) {
  std::size_t at = 0;
  take_sign(text, at);
  if (!take_digits(text, at)) return false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!take_digits(text, at)) return false;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    take_sign(text, at);
    if (!take_digits(text, at)) return false;
  }
  return at == text.size();
}

std::string shortest_decimal(double value) {
  std::array<char, 32> text{};
  const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value);
  return {text.data(), written.ptr};
}

std::string shortest_scanned_decimal(double value) {
  if (value == 0) return "0";
  std::string correct = shortest_decimal(value);
  const std::optional<Decimal> fewest = fewest_digits_scanned(value);
  std::string shortest = fewest ? text_of(*fewest) : correct;
  // Of texts as short, std::to_chars's (a large whole number in all its
  // digits) where the scanner reads that back too.
  if (correct.size() <= shortest.size() && read_whole_number(correct) == value) return correct;
  return shortest;
}

}  // namespace trivert
