#include "numbers/number_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "failures/run_failure.h"
#include "numbers/extended.h"
#include "numbers/number_reader.h"
#include "numbers/numbers_places.h"
#include "numbers/plain_decimal.h"
#include "numbers/power_table.h"

namespace trivert {
namespace {

constexpr int kExponentLimit = 32767;
constexpr int kLowestPower = -346;
constexpr int kHighestPower = 314;
// The pattern of the 64-bit infinity. A magnitude reaches the overflow bound,
// the largest 64-bit real plus half a unit in its last place, exactly when it
// rounds to this or more: that tie goes to the even 2^1024.
constexpr std::uint64_t kReal64Infinity = 0x7FF0000000000000u;

// 10^n for the zeros that fill the accumulator up to 18 digits.
constexpr std::array<std::uint64_t, kDecimalAccumulatorDigits + 1> kPowersOfTen = [] {
  std::array<std::uint64_t, kDecimalAccumulatorDigits + 1> powers{};
  std::uint64_t power = 1;
  for (auto& entry : powers) entry = std::exchange(power, power * 10);
  return powers;
}();

// The value of a digit character, or 10 or more for any other character.
unsigned digit_value(int c) { return static_cast<unsigned>(c - '0'); }
bool is_digit(int c) { return digit_value(c) < 10; }

// Whether the number read is a whole number of each type mark's range.
struct WholeFacts {
  bool fits32 = false;
  bool fits16 = false;
};

WholeFacts whole_facts(std::int64_t value, bool whole) {
  return {whole && value >= INT32_MIN && value <= INT32_MAX,
          whole && value >= INT16_MIN && value <= INT16_MAX};
}

bool is_type_mark(int c) { return c == '#' || c == '!' || c == '%' || c == '&'; }

// Raises "Type mismatch" for a "%" or "&" that the number does not fit.
void check_type_mark(int mark, WholeFacts facts) {
  if (mark == '%' && !facts.fits16) {
    raise_failure(code::kTypeMismatch, Area::kNumbers, NumbersPlace::kPercentMismatch);
  }
  if (mark == '&' && !facts.fits32) {
    raise_failure(code::kTypeMismatch, Area::kNumbers, NumbersPlace::kAmpersandMismatch);
  }
}

// Sign, digits and exponent of a decimal number, and the value they make.
class DecimalScan {
 public:
  DecimalScan(std::string_view text, std::size_t start, std::size_t window)
      : reader_(text, start, true, window) {}

  void read() {
    read_sign();
    read_significand();
    read_exponent();
  }

  // Takes the type mark, if one follows; gives the end position after it.
  std::size_t end_after_type_mark() {
    const int mark = reader_.peek();
    if (is_type_mark(mark)) {
      check_type_mark(mark, facts());
      reader_.take();
    }
    return reader_.position();
  }

  // The 64-bit real, or nothing when it reaches the overflow bound.
  bool value(double& result) const;

  // The whole-number value is the accumulator before its zeros are filled in:
  // leading zeros add nothing to it, and a number with digits dropped from the
  // accumulator has at least 19 and fits no mark.
  WholeFacts facts() const {
    const auto whole = static_cast<std::int64_t>(accumulator_);
    return whole_facts(negative_ ? -whole : whole,
                       digit_seen_ && !point_seen_ && !has_exponent_ && !digits_dropped_);
  }

 private:
  void read_sign();
  void read_significand();
  void add_digit(unsigned digit);
  void read_exponent();

  NumberReader reader_;
  bool negative_ = false;
  std::uint64_t accumulator_ = 0;
  int digits_taken_ = 0;
  bool digits_dropped_ = false;
  int decimal_shift_ = -kDecimalAccumulatorDigits;
  bool point_seen_ = false;
  bool digit_seen_ = false;
  bool has_exponent_ = false;
  int exponent_ = 0;
};

void DecimalScan::read_sign() {
  const int c = reader_.peek();
  if (c == '-') negative_ = true;
  if (c == '-' || c == '+') reader_.take();
}

void DecimalScan::read_significand() {
  for (int c = reader_.peek();; c = reader_.peek()) {
    if (is_digit(c)) {
      add_digit(digit_value(c));
    } else if (c == '.' && !point_seen_) {
      point_seen_ = true;
    } else {
      // A second point is kept out of the number only once a digit came.
      if (c == '.' && !digit_seen_) reader_.take();
      break;
    }
    reader_.take();
  }
}

// A digit before the point moves the point one place right. Leading zeros
// then move it back: from the first nonzero digit on, 18 digits enter the
// accumulator and the rest are dropped. The first nonzero digit always
// enters, so "a nonzero digit was read" is digits_taken_ > 0.
void DecimalScan::add_digit(unsigned digit) {
  digit_seen_ = true;
  if (!point_seen_) ++decimal_shift_;
  if (digits_taken_ == 0 && digit == 0) {
    --decimal_shift_;
  } else if (digits_taken_ < kDecimalAccumulatorDigits) {
    accumulator_ = accumulator_ * 10 + digit;
    ++digits_taken_;
  } else {
    digits_dropped_ = true;
  }
}

void DecimalScan::read_exponent() {
  int c = reader_.peek();
  if (c != 'E' && c != 'D' && c != 'e' && c != 'd') return;
  has_exponent_ = true;
  reader_.take();
  c = reader_.peek();
  const bool negative = c == '-';
  if (c == '-' || c == '+') reader_.take();
  for (c = reader_.peek(); is_digit(c); c = reader_.peek()) {
    exponent_ = std::min(exponent_ * 10 + static_cast<int>(digit_value(c)), kExponentLimit);
    reader_.take();
  }
  if (negative) exponent_ = -exponent_;
}

}  // namespace

bool real64_of_digits(std::uint64_t accumulator, int taken, int k, bool negative, double& result) {
  result = 0.0;
  if (taken == 0) return true;
  k = std::clamp(k, kLowestPower, kHighestPower);
  const std::uint64_t significand = accumulator * kPowersOfTen[kDecimalAccumulatorDigits - taken];
  const Extended x = scale_by_power_of_ten(Extended::from_integer(significand), k);
  const std::uint64_t magnitude = round_magnitude(x, 53, -1022, 1023);
  if (magnitude >= kReal64Infinity) return false;
  const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
  result = std::bit_cast<double>(sign | magnitude);
  return true;
}

namespace {

bool DecimalScan::value(double& result) const {
  return real64_of_digits(accumulator_, digits_taken_, exponent_ + decimal_shift_, negative_,
                          result);
}

ScanResult scan_decimal(std::string_view text, std::size_t start, std::size_t window) {
  DecimalScan scan(text, start, window);
  scan.read();
  double value = 0.0;
  const bool in_range = scan.value(value);
  const std::size_t end = scan.end_after_type_mark();
  if (!in_range) raise_failure(code::kOverflow, Area::kNumbers, NumbersPlace::kScanOverflow);
  return {value, end};
}

// The radix after "&": "H" for 16, "O" or nothing for 8. Moves past the letter.
int radix_prefix(std::string_view text, std::size_t& position) {
  const char letter = position < text.size() ? text[position] : '\0';
  if (letter == 'H' || letter == 'h') return ++position, 16;
  if (letter == 'O' || letter == 'o') ++position;
  return 8;
}

int radix_digit(int c, int radix) {
  if (is_digit(c)) return c - '0' < radix ? c - '0' : -1;
  if (radix != 16) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The sign and digits of a radix number. Beyond 32 bits the digits wrap
// around; such a number is then no whole number at all.
struct RadixDigits {
  bool negative = false;
  std::uint64_t magnitude = 0;
  bool wrapped = false;
};

RadixDigits read_radix_digits(NumberReader& reader, int radix) {
  RadixDigits read;
  const int sign = reader.peek();
  read.negative = sign == '-';
  if (sign == '-' || sign == '+') reader.take();
  for (int digit = radix_digit(reader.peek(), radix); digit >= 0;
       digit = radix_digit(reader.peek(), radix)) {
    read.magnitude =
        read.magnitude * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    read.wrapped = read.wrapped || read.magnitude > UINT32_MAX;
    read.magnitude &= UINT32_MAX;
    reader.take();
  }
  return read;
}

ScanResult scan_radix(std::string_view text, std::size_t start, std::size_t window) {
  std::size_t position = start + 1;
  const int radix = radix_prefix(text, position);
  NumberReader reader(text, position, false, window);
  const RadixDigits read = read_radix_digits(reader, radix);
  const auto bits = static_cast<std::uint32_t>(read.negative ? 0 - read.magnitude : read.magnitude);
  const auto signed32 = static_cast<std::int32_t>(bits);
  const bool fits32 =
      !read.wrapped && read.magnitude <= (read.negative ? 0x80000000u : 0x7FFFFFFFu);
  const bool fits16 = !read.wrapped && signed32 >= INT16_MIN && signed32 <= INT16_MAX;
  const int peeked = reader.peek();
  const int mark = is_type_mark(peeked) ? peeked : 0;
  if (mark != 0) {
    check_type_mark(mark, {fits32, fits16});
    reader.take();
  }
  // A mark other than "&" reads a number within 16 bits as a signed 16-bit one.
  const bool reads16 = mark != '&' && (bits >> 16) == 0;
  const double value = reads16 ? static_cast<std::int16_t>(bits) : signed32;
  return {value, reader.position()};
}

}  // namespace

ScanResult scan_real64(std::string_view text, std::size_t window) {
  std::size_t start = 0;
  // Carriage returns are not passed over here, only inside a decimal number.
  while (start < text.size() &&
         (text[start] == ' ' || text[start] == '\t' || text[start] == '\n')) {
    ++start;
  }
  if (start < text.size() && text[start] == '&') return scan_radix(text, start, window);
  return scan_decimal(text, start, window);
}

double read_whole_number(std::string_view text) {
  if (std::optional<double> plain = read_plain_decimal(text)) return *plain;
  const ScanResult scanned = scan_real64(text, text.size());
  if (scanned.end != text.size()) {
    raise_failure(code::kTypeMismatch, Area::kNumbers, NumbersPlace::kNotReadWhole);
  }
  return scanned.value;
}

double read_coordinate_number(std::string_view text) {
  if (text.find_first_of("\t\r\n") != std::string_view::npos) {
    raise_failure(code::kTypeMismatch, Area::kNumbers, NumbersPlace::kControlInNumber);
  }
  return read_whole_number(text);
}

}  // namespace trivert
