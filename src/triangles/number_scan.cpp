#include "triangles/number_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "failures/run_failure.h"
#include "triangles/extended.h"
#include "triangles/number_reader.h"
#include "triangles/power_table.h"
#include "triangles/triangles_places.h"

namespace trivert {
namespace {

constexpr int kAccumulatorDigits = 18;
constexpr int kExponentLimit = 32767;
constexpr int kLowestPower = -346;
constexpr int kHighestPower = 314;
// The largest 64-bit real plus half a unit in its last place.
constexpr Extended kReal64Bound = {0xFFFFFFFFFFFFFC00u, 1023};
// Whole-number values are only compared with the 32-bit range, so they are
// kept from growing far past it.
constexpr std::int64_t kWholeCap = std::int64_t{1} << 40;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Whether the number read is a whole number of each type mark's range.
struct WholeFacts {
  bool fits32 = false;
  bool fits16 = false;
};

WholeFacts whole_facts(std::int64_t value, bool whole) {
  return {whole && value >= INT32_MIN && value <= INT32_MAX,
          whole && value >= INT16_MIN && value <= INT16_MAX};
}

// Takes "#", "!", and "%" or "&" when the number fits them; gives the mark
// taken or 0. A mark that does not fit is a "Type mismatch".
int take_type_mark(NumberReader& reader, WholeFacts facts) {
  const int mark = reader.next();
  if (mark == '#' || mark == '!') return mark;
  if (mark == '%' && !facts.fits16) {
    raise_failure(code::kTypeMismatch, Area::kTriangles, TrianglesPlace::kPercentMismatch);
  }
  if (mark == '&' && !facts.fits32) {
    raise_failure(code::kTypeMismatch, Area::kTriangles, TrianglesPlace::kAmpersandMismatch);
  }
  if (mark == '%' || mark == '&') return mark;
  reader.put_back();
  return 0;
}

// Sign, digits and exponent of a decimal number, and the value they make.
class DecimalScan {
 public:
  explicit DecimalScan(NumberReader& reader) : reader_(reader) {}

  void read() {
    read_sign();
    read_significand();
    read_exponent();
  }

  // The 64-bit real, or nothing when it reaches the overflow bound.
  bool value(double& result) const;

  WholeFacts facts() const {
    return whole_facts(negative_ ? -whole_ : whole_, digit_seen_ && !point_seen_ && !has_exponent_);
  }

 private:
  void read_sign();
  void read_significand();
  void add_digit(int digit);
  void read_exponent();

  NumberReader& reader_;
  bool negative_ = false;
  std::uint64_t accumulator_ = 0;
  int digits_taken_ = 0;
  int decimal_shift_ = -kAccumulatorDigits;
  bool point_seen_ = false;
  bool digit_seen_ = false;
  bool nonzero_seen_ = false;
  bool has_exponent_ = false;
  int exponent_ = 0;
  std::int64_t whole_ = 0;
};

void DecimalScan::read_sign() {
  const int c = reader_.next();
  if (c == '-') negative_ = true;
  if (c != '-' && c != '+') reader_.put_back();
}

void DecimalScan::read_significand() {
  for (int c = reader_.next();; c = reader_.next()) {
    if (is_digit(c)) {
      add_digit(c - '0');
    } else if (c == '.' && !point_seen_) {
      point_seen_ = true;
    } else {
      // A second point is kept out of the number only once a digit came.
      if (c != '.' || digit_seen_) reader_.put_back();
      break;
    }
  }
  for (; digits_taken_ < kAccumulatorDigits && nonzero_seen_; ++digits_taken_) accumulator_ *= 10;
}

void DecimalScan::add_digit(int digit) {
  digit_seen_ = true;
  whole_ = std::min(whole_ * 10 + digit, kWholeCap);
  if (!point_seen_) ++decimal_shift_;
  if (!nonzero_seen_ && digit == 0) {
    --decimal_shift_;
    return;
  }
  nonzero_seen_ = true;
  if (digits_taken_ == kAccumulatorDigits) return;
  accumulator_ = accumulator_ * 10 + static_cast<std::uint64_t>(digit);
  ++digits_taken_;
}

void DecimalScan::read_exponent() {
  int c = reader_.next();
  if (c != 'E' && c != 'D') {
    reader_.put_back();
    return;
  }
  has_exponent_ = true;
  c = reader_.next();
  const bool negative = c == '-';
  if (c == '-' || c == '+') c = reader_.next();
  for (; is_digit(c); c = reader_.next())
    exponent_ = std::min(exponent_ * 10 + (c - '0'), kExponentLimit);
  reader_.put_back();
  if (negative) exponent_ = -exponent_;
}

bool DecimalScan::value(double& result) const {
  result = 0.0;
  if (!nonzero_seen_) return true;
  const int k = std::clamp(exponent_ + decimal_shift_, kLowestPower, kHighestPower);
  Extended x = scale_by_power_of_ten(Extended::from_integer(accumulator_), k);
  if (compare_magnitude(x, kReal64Bound) >= 0) return false;
  x.negative = negative_;
  result = std::bit_cast<double>(round_to_real64_bits(x));
  return true;
}

ScanResult scan_decimal(std::string_view text, std::size_t start) {
  NumberReader reader(text, start, true);
  DecimalScan scan(reader);
  scan.read();
  double value = 0.0;
  const bool in_range = scan.value(value);
  take_type_mark(reader, scan.facts());
  if (!in_range) raise_failure(code::kOverflow, Area::kTriangles, TrianglesPlace::kScanOverflow);
  return {value, reader.position()};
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
  return radix == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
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
  int c = reader.next();
  read.negative = c == '-';
  if (c == '-' || c == '+') c = reader.next();
  for (int digit = radix_digit(c, radix); digit >= 0; digit = radix_digit(reader.next(), radix)) {
    read.magnitude =
        read.magnitude * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    read.wrapped = read.wrapped || read.magnitude > UINT32_MAX;
    read.magnitude &= UINT32_MAX;
  }
  reader.put_back();
  return read;
}

ScanResult scan_radix(std::string_view text, std::size_t start) {
  std::size_t position = start + 1;
  const int radix = radix_prefix(text, position);
  NumberReader reader(text, position, false);
  const RadixDigits read = read_radix_digits(reader, radix);
  const auto bits = static_cast<std::uint32_t>(read.negative ? 0 - read.magnitude : read.magnitude);
  const auto signed32 = static_cast<std::int32_t>(bits);
  const bool fits32 =
      !read.wrapped && read.magnitude <= (read.negative ? 0x80000000u : 0x7FFFFFFFu);
  const bool fits16 = !read.wrapped && signed32 >= INT16_MIN && signed32 <= INT16_MAX;
  const int mark = take_type_mark(reader, {fits32, fits16});
  // A mark other than "&" reads a number within 16 bits as a signed 16-bit one.
  const bool reads16 = mark != '&' && (bits >> 16) == 0;
  const double value = reads16 ? static_cast<std::int16_t>(bits) : signed32;
  return {value, reader.position()};
}

}  // namespace

ScanResult scan_real64(std::string_view text) {
  std::size_t start = 0;
  // Carriage returns are not passed over here, only inside a decimal number.
  while (start < text.size() &&
         (text[start] == ' ' || text[start] == '\t' || text[start] == '\n')) {
    ++start;
  }
  if (start < text.size() && text[start] == '&') return scan_radix(text, start);
  return scan_decimal(text, start);
}

}  // namespace trivert
