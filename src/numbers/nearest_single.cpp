#include "numbers/nearest_single.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "failures/run_failure.h"
#include "numbers/number_reader.h"
#include "numbers/number_text.h"
#include "numbers/numbers_places.h"

namespace trivert {
namespace {

constexpr int kAccumulatorDigits = 18;
constexpr int kExponentLimit = 32767;
// Past these powers of ten an 18-digit significand is beyond every single,
// or below half the least one.
constexpr int kHighestPower = 40;
constexpr int kLowestPower = -70;
constexpr int kLeastSingleExponent = -149;
constexpr int kSingleBits = 24;
constexpr int kInfinityExponent = 128;

// A decimal as the scanner sees it: digits × 10^power.
struct Decimal {
  bool negative = false;
  std::uint64_t digits = 0;
  int power = 0;
  bool marked = false;  // a type mark follows
};

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The bits a number needs, as a signed count to reckon exponents with.
int width(std::uint64_t value) { return static_cast<int>(std::bit_width(value)); }

// The scanner's decimal reading, kept to its value: the same sign, the same
// 18 digits from the first nonzero one, the same shift of the point and the
// same saturated exponent.
Decimal read_decimal(std::string_view text, std::size_t start) {
  NumberReader reader(text, start, true);
  Decimal decimal;
  int c = reader.peek();
  decimal.negative = c == '-';
  if (c == '-' || c == '+') reader.take();
  int taken = 0;
  int shift = 0;
  bool point = false;
  for (c = reader.peek();; c = reader.peek()) {
    if (is_digit(c)) {
      const auto digit = static_cast<std::uint64_t>(c - '0');
      if (!point) ++shift;
      if (taken == 0 && digit == 0) {
        --shift;
      } else if (taken < kAccumulatorDigits) {
        decimal.digits = decimal.digits * 10 + digit;
        ++taken;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    reader.take();
  }
  int exponent = 0;
  if (c == 'E' || c == 'D' || c == 'e' || c == 'd') {
    reader.take();
    c = reader.peek();
    const bool negative = c == '-';
    if (c == '-' || c == '+') reader.take();
    for (c = reader.peek(); is_digit(c); c = reader.peek()) {
      exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
      reader.take();
    }
    if (negative) exponent = -exponent;
  }
  decimal.power = exponent + shift - taken;
  c = reader.peek();
  decimal.marked = c == '#' || c == '!' || c == '%' || c == '&';
  return decimal;
}

// An unsigned integer of up to 384 bits, as much as the rounding below needs.
class Wide {
 public:
  explicit Wide(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
  }

  void shift_left(int bits) {
    const auto limbs = static_cast<std::size_t>(bits / 32);
    const int rest = bits % 32;
    for (std::size_t i = kLimbs; i-- > 0;) {
      const std::uint64_t high = i >= limbs ? limbs_[i - limbs] : 0;
      const std::uint64_t low = i >= limbs + 1 ? limbs_[i - limbs - 1] : 0;
      limbs_[i] = static_cast<std::uint32_t>(((high << 32 | low) << rest) >> 32);
    }
  }

  int bits() const {
    for (std::size_t i = kLimbs; i-- > 0;) {
      if (limbs_[i] != 0) return static_cast<int>(32 * i) + width(limbs_[i]);
    }
    return 0;
  }

  bool is_zero() const { return bits() == 0; }

  // Takes `other` away when it is not larger; says whether it did.
  bool take_away(const Wide& other) {
    for (std::size_t i = kLimbs; i-- > 0;) {
      if (limbs_[i] != other.limbs_[i]) {
        if (limbs_[i] < other.limbs_[i]) return false;
        break;
      }
    }
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
      const std::int64_t difference = std::int64_t{limbs_[i]} - other.limbs_[i] - borrow;
      borrow = difference < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    return true;
  }

 private:
  static constexpr std::size_t kLimbs = 12;
  std::array<std::uint32_t, kLimbs> limbs_{};
};

[[noreturn]] void raise_overflow() {
  raise_failure(code::kOverflow, Area::kNumbers, NumbersPlace::kNearestOverflow);
}

// The nearest single to numerator / denominator × 2^exponent, both nonzero:
// a quotient of 28 or 29 bits, its remainder as the sticky bit.
float round_quotient(Wide numerator, Wide denominator, int exponent) {
  const int shift = 28 - (numerator.bits() - denominator.bits());
  if (shift >= 0) {
    numerator.shift_left(shift);
  } else {
    denominator.shift_left(-shift);
  }
  std::uint64_t quotient = 0;
  for (int bit = 29; bit >= 0; --bit) {
    Wide part = denominator;
    part.shift_left(bit);
    if (numerator.take_away(part)) quotient |= std::uint64_t{1} << bit;
  }
  const int unit = exponent - shift;
  const int top = width(quotient) - 1 + unit;
  const int least = std::max(top - (kSingleBits - 1), kLeastSingleExponent);
  const int dropped = least - unit;
  if (dropped > 40) return 0.0F;
  std::uint64_t kept = quotient >> dropped;
  const std::uint64_t rest = quotient & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  if (rest > half || (rest == half && (!numerator.is_zero() || (kept & 1) != 0))) ++kept;
  if (kept != 0 && width(kept) - 1 + least >= kInfinityExponent) raise_overflow();
  return std::ldexp(static_cast<float>(kept), least);
}

// Both operands exact in a 64-bit real, so the quotient or product is the
// real nearest to the decimal. Rounding that to a single rounds the decimal
// itself the same way unless the real lands on a midpoint between two
// singles (the decimal may lie on either side of it): then, and for results
// outside the normal singles, this gives up.
bool through_real64(const Decimal& decimal, int size, float& result) {
  constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const auto digits = static_cast<double>(decimal.digits);
  const double power = kExactPowers[size];
  const double real = decimal.power < 0 ? digits / power : digits * power;
  if (!(real >= 0x1p-126 && real < 0x1p127)) return false;
  // The 29 bits a single drops from a normal real's significand.
  constexpr std::uint64_t kDropped = (std::uint64_t{1} << 29) - 1;
  if ((std::bit_cast<std::uint64_t>(real) & kDropped) == std::uint64_t{1} << 28) return false;
  result = static_cast<float>(real);
  return true;
}

float magnitude_of(const Decimal& decimal) {
  if (decimal.digits == 0 || decimal.power < kLowestPower) return 0.0F;
  if (decimal.power > kHighestPower) raise_overflow();
  // Both operands exact in a single: one rounding by the arithmetic itself.
  constexpr std::array<float, 11> kExactPowers{1e0F, 1e1F, 1e2F, 1e3F, 1e4F, 1e5F,
                                               1e6F, 1e7F, 1e8F, 1e9F, 1e10F};
  const int size = decimal.power < 0 ? -decimal.power : decimal.power;
  if (decimal.digits <= (std::uint64_t{1} << kSingleBits) && size <= 10) {
    const auto digits = static_cast<float>(decimal.digits);
    const float power = kExactPowers[static_cast<std::size_t>(size)];
    return decimal.power < 0 ? digits / power : digits * power;
  }
  if (float quick = 0.0F; decimal.digits <= (std::uint64_t{1} << 53) && size <= 22 &&
                          through_real64(decimal, size, quick)) {
    return quick;
  }
  // digits × 10^power = digits × 5^power × 2^power, the five on whichever
  // side of the quotient its sign puts it.
  Wide scaled(decimal.power >= 0 ? decimal.digits : 1);
  for (int i = 0; i < size; ++i) scaled.multiply(5);
  if (decimal.power >= 0) return round_quotient(scaled, Wide(1), decimal.power);
  return round_quotient(Wide(decimal.digits), scaled, decimal.power);
}

}  // namespace

float nearest_single(std::string_view coordinate) {
  std::size_t start = 0;
  while (start < coordinate.size() &&
         (coordinate[start] == ' ' || coordinate[start] == '\t' || coordinate[start] == '\n')) {
    ++start;
  }
  // A radix number is a whole number of at most 32 bits, exact in the
  // 64-bit real: rounding that once is rounding it.
  if (start < coordinate.size() && coordinate[start] == '&') {
    return static_cast<float>(NumberText::scan_number(coordinate, Wanted::kReal64).value);
  }
  const Decimal decimal = read_decimal(coordinate, start);
  // Only a type mark can make the scanner refuse a number whose value a
  // single holds; the scanner judges it.
  if (decimal.marked) NumberText::scan_number(coordinate, Wanted::kReal64);
  const float magnitude = magnitude_of(decimal);
  return decimal.negative && decimal.digits != 0 ? -magnitude : magnitude;
}

std::array<float, 3> nearest_singles(std::string_view vertex_text) {
  std::array<float, 3> values{};
  std::size_t at = 0;
  for (float& value : values) {
    at = vertex_text.find_first_not_of(' ', at);
    if (at == std::string_view::npos) break;
    const std::size_t end = std::min(vertex_text.find(' ', at), vertex_text.size());
    value = nearest_single(vertex_text.substr(at, end - at));
    at = end;
  }
  return values;
}

}  // namespace trivert
