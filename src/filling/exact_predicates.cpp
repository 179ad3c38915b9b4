#include "filling/exact_predicates.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace trivert {
namespace {

__extension__ using Limb2 = unsigned __int128;

// A signed integer of up to kLimbs 64-bit limbs, lowest first. An aligned
// coordinate needs 53 + 2097 bits (the exponents of finite doubles span 2097
// places), a difference one more, a product twice that: 70 limbs. A written
// value aligned to another needs up to 64 + 2100 bits for the twos and
// 2.33 bits for each of up to 660 fives besides: 116 limbs for a product.
constexpr int kLimbs = 120;

struct WideInteger {
  std::array<std::uint64_t, kLimbs> limbs{};
  int size = 0;  // limbs in use; the top one is nonzero
  bool negative = false;
};

void trim(WideInteger& value) {
  while (value.size > 0 && value.limbs[value.size - 1] == 0) --value.size;
  if (value.size == 0) value.negative = false;
}

WideInteger shifted(std::uint64_t magnitude, bool negative, int shift) {
  WideInteger value;
  const int whole = shift / 64;
  const int part = shift % 64;
  value.limbs[whole] = magnitude << part;
  if (part != 0) value.limbs[whole + 1] = magnitude >> (64 - part);
  value.size = whole + 2;
  value.negative = negative;
  trim(value);
  return value;
}

int compare_magnitudes(const WideInteger& a, const WideInteger& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i) {
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  }
  return 0;
}

// |a| + |b| or |a| - |b| (with |a| >= |b|), keeping a's sign.
WideInteger add_magnitudes(const WideInteger& a, const WideInteger& b) {
  WideInteger sum;
  sum.negative = a.negative;
  std::uint64_t carry = 0;
  const int size = std::max(a.size, b.size);
  for (int i = 0; i < size; ++i) {
    const Limb2 total = Limb2{a.limbs[i]} + b.limbs[i] + carry;
    sum.limbs[i] = static_cast<std::uint64_t>(total);
    carry = static_cast<std::uint64_t>(total >> 64);
  }
  sum.limbs[size] = carry;
  sum.size = size + 1;
  trim(sum);
  return sum;
}

WideInteger subtract_magnitudes(const WideInteger& a, const WideInteger& b) {
  WideInteger difference;
  difference.negative = a.negative;
  std::uint64_t borrow = 0;
  for (int i = 0; i < a.size; ++i) {
    const std::uint64_t low = a.limbs[i] - b.limbs[i];
    const std::uint64_t next_borrow = (a.limbs[i] < b.limbs[i]) | (low < borrow);
    difference.limbs[i] = low - borrow;
    borrow = next_borrow;
  }
  difference.size = a.size;
  trim(difference);
  return difference;
}

WideInteger minus(const WideInteger& a, WideInteger b) {
  b.negative = !b.negative && b.size != 0;
  if (a.negative == b.negative) return add_magnitudes(a, b);
  if (compare_magnitudes(a, b) >= 0) return subtract_magnitudes(a, b);
  return subtract_magnitudes(b, a);
}

WideInteger times(const WideInteger& a, const WideInteger& b) {
  WideInteger product;
  for (int i = 0; i < a.size; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < b.size; ++j) {
      const Limb2 total = Limb2{a.limbs[i]} * b.limbs[j] + product.limbs[i + j] + carry;
      product.limbs[i + j] = static_cast<std::uint64_t>(total);
      carry = static_cast<std::uint64_t>(total >> 64);
    }
    product.limbs[i + b.size] = carry;
  }
  product.size = a.size + b.size;
  product.negative = a.negative != b.negative;
  trim(product);
  return product;
}

// A finite double as magnitude × 2^exponent with a 53-bit whole magnitude.
struct Split {
  std::uint64_t magnitude = 0;
  int exponent = 0;
  bool negative = false;
};

// From the bits themselves: the significand with its hidden bit, or a
// subnormal's as it stands at the least exponent.
Split split(double value) {
  if (value == 0) return {};
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0) return {fraction, -1074, value < 0};
  return {fraction | (std::uint64_t{1} << 52), field - 1075, value < 0};
}

// The three values of one axis as integers over their least exponent.
std::array<WideInteger, 3> aligned(double first, double second, double third) {
  const std::array<Split, 3> parts = {split(first), split(second), split(third)};
  int least = std::numeric_limits<int>::max();
  for (const Split& part : parts) {
    if (part.magnitude != 0) least = std::min(least, part.exponent);
  }
  std::array<WideInteger, 3> values;
  for (int i = 0; i < 3; ++i) {
    if (parts[i].magnitude == 0) continue;
    values[i] = shifted(parts[i].magnitude, parts[i].negative, parts[i].exponent - least);
  }
  return values;
}

// value × factor, in place.
void multiply(WideInteger& value, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < value.size; ++i) {
    const Limb2 total = Limb2{value.limbs[i]} * factor + carry;
    value.limbs[i] = static_cast<std::uint64_t>(total);
    carry = static_cast<std::uint64_t>(total >> 64);
  }
  if (carry != 0) value.limbs[value.size++] = carry;
}

// The written values of one axis as integers over their least twos and
// fives.
std::array<WideInteger, 3> aligned(const WrittenValue& first, const WrittenValue& second,
                                   const WrittenValue& third) {
  const std::array<WrittenValue, 3> parts = {first, second, third};
  const auto [twos, fives] = least_twos_and_fives(parts);
  std::array<WideInteger, 3> values;
  for (int i = 0; i < 3; ++i) {
    const WrittenValue& part = parts[static_cast<std::size_t>(i)];
    if (part.significand == 0) continue;
    const std::uint64_t magnitude = part.significand < 0
                                        ? 0 - static_cast<std::uint64_t>(part.significand)
                                        : static_cast<std::uint64_t>(part.significand);
    WideInteger& value = values[static_cast<std::size_t>(i)];
    value = shifted(magnitude, part.significand < 0, part.twos - twos);
    constexpr std::uint64_t kFivePower = 7450580596923828125ULL;  // 5^27
    int left = part.fives - fives;
    for (; left >= 27; left -= 27) multiply(value, kFivePower);
    std::uint64_t rest = 1;
    for (; left > 0; --left) rest *= 5;
    multiply(value, rest);
  }
  return values;
}

int sign_of(const WideInteger& value) {
  if (value.size == 0) return 0;
  return value.negative ? -1 : 1;
}

// The turn of three points given as integers over one positive scale per
// axis, each below 2^62 in magnitude: exact in 128 bits.
int integer_turn(const std::array<std::int64_t, 3>& x, const std::array<std::int64_t, 3>& y) {
  __extension__ using Int128 = __int128;
  const Int128 left = Int128{x[0] - x[2]} * (y[1] - y[2]);
  const Int128 right = Int128{y[0] - y[2]} * (x[1] - x[2]);
  return (left > right) - (left < right);
}

// The turn in 128-bit integers when the three values of each axis lie
// within a few binary places of one another: each is then an integer of at
// most 61 bits over the axis's least exponent.
std::optional<int> near_orientation(PlanePoint a, PlanePoint b, PlanePoint c) {
  const auto axis = [](double p, double q, double r, std::array<std::int64_t, 3>& values) {
    const std::array<Split, 3> parts = {split(p), split(q), split(r)};
    int least = std::numeric_limits<int>::max();
    int most = std::numeric_limits<int>::min();
    for (const Split& part : parts) {
      if (part.magnitude == 0) continue;
      least = std::min(least, part.exponent);
      most = std::max(most, part.exponent);
    }
    if (most >= least && most - least > 7) return false;
    for (std::size_t i = 0; i < 3; ++i) {
      const auto magnitude =
          parts[i].magnitude == 0
              ? 0
              : static_cast<std::int64_t>(parts[i].magnitude << (parts[i].exponent - least));
      values[i] = parts[i].negative ? -magnitude : magnitude;
    }
    return true;
  };
  std::array<std::int64_t, 3> x{}, y{};
  if (!axis(a.x, b.x, c.x, x) || !axis(a.y, b.y, c.y, y)) return std::nullopt;
  return integer_turn(x, y);
}

// The exact turn of three points whose axes are each put over one exponent
// (aligned): doubles or written values alike.
template <class Point>
int aligned_orientation(const Point& a, const Point& b, const Point& c) {
  const auto x = aligned(a.x, b.x, c.x);
  const auto y = aligned(a.y, b.y, c.y);
  const WideInteger left = times(minus(x[0], x[2]), minus(y[1], y[2]));
  const WideInteger right = times(minus(y[0], y[2]), minus(x[1], x[2]));
  return sign_of(minus(left, right));
}

}  // namespace

int exact_orientation(PlanePoint a, PlanePoint b, PlanePoint c) {
  if (const auto near = near_orientation(a, b, c)) return *near;
  // Scaling one axis by a positive power of two keeps the sign, so each axis
  // may be put over its own exponent.
  return aligned_orientation(a, b, c);
}

namespace {

// A power of two that brings `largest` near 1 when it lies far from it, so
// that products of such values neither underflow nor overflow; 1 otherwise
// (and for zero or what is not finite). Scaling by it is exact.
double rescaling(double largest) {
  if (!(largest < 0x1p-400 || largest > 0x1p400) || largest == 0 || !std::isfinite(largest)) {
    return 1;
  }
  // 2^-e for largest = f * 2^e, 1/2 <= f < 1, from the exponent field when
  // that power is a normal double.
  const auto field = static_cast<int>((std::bit_cast<std::uint64_t>(largest) >> 52) & 0x7FF);
  if (field >= 1 && field <= 2044) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(2045 - field) << 52);
  }
  int exponent = 0;
  std::frexp(largest, &exponent);
  return std::ldexp(1.0, -exponent);
}

// The sign the two-product determinant decides, or 0 when it lies within
// its error: the published bound, (3 + 16 eps) eps times the sum of the
// magnitudes, plus room for the absolute error of up to six operations that
// each lost a subnormal's last place. An infinite or NaN part fails both
// comparisons and decides nothing.
int filtered_sign(double left, double right) {
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon() / 2;
  constexpr double kRelative = (3.0 + 16.0 * kEpsilon) * kEpsilon;
  constexpr double kAbsolute = 0x1p-1060;
  const double bound = kRelative * (std::fabs(left) + std::fabs(right)) + kAbsolute;
  const double determinant = left - right;
  return static_cast<int>(determinant > bound) - static_cast<int>(-determinant > bound);
}

}  // namespace

Turn turn_of(PlanePoint a, PlanePoint b, PlanePoint c) {
  double ax = a.x - c.x, ay = a.y - c.y, bx = b.x - c.x, by = b.y - c.y;
  const double determinant = ax * by - ay * bx;
  if (const int sign = filtered_sign(ax * by, ay * bx); sign != 0) return {sign, determinant};
  // Products of far too small or large differences lose the filter: each
  // axis scaled by a power of two of its own, which keeps the sign and the
  // differences' rounding, and brings axes of very different size (1e-160
  // across, 1e160 up) near 1 alike.
  const double x_scale = rescaling(std::max(std::fabs(ax), std::fabs(bx)));
  const double y_scale = rescaling(std::max(std::fabs(ay), std::fabs(by)));
  ax *= x_scale, bx *= x_scale, ay *= y_scale, by *= y_scale;
  if (const int sign = filtered_sign(ax * by, ay * bx); sign != 0) return {sign, determinant};
  return {exact_orientation(a, b, c), determinant};
}

int orientation(PlanePoint a, PlanePoint b, PlanePoint c) { return turn_of(a, b, c).sign; }

namespace {

// The values of one axis as integers over their least twos and fives, when
// each fits in 61 bits (decimals written to a few places, and doubles near
// them): false otherwise.
bool small_aligned(const WrittenValue& first, const WrittenValue& second, const WrittenValue& third,
                   std::array<std::int64_t, 3>& values) {
  const std::array<WrittenValue, 3> parts = {first, second, third};
  const auto [twos, fives] = least_twos_and_fives(parts);
  constexpr std::int64_t kLimit = std::int64_t{1} << 60;
  for (std::size_t i = 0; i < 3; ++i) {
    std::int64_t value = parts[i].significand;
    if (value != 0) {
      const int shift = parts[i].twos - twos;
      if (shift > 60) return false;
      for (int k = parts[i].fives - fives; k > 0; --k) {
        if (value >= kLimit / 5 || value <= -kLimit / 5) return false;
        value *= 5;
      }
      if (value >= (kLimit >> shift) || value <= -(kLimit >> shift)) return false;
      value *= std::int64_t{1} << shift;
    }
    values[i] = value;
  }
  return true;
}

// The turn in 128-bit integers when each axis aligns small.
std::optional<int> small_orientation(const WrittenPoint& a, const WrittenPoint& b,
                                     const WrittenPoint& c) {
  std::array<std::int64_t, 3> x{}, y{};
  if (!small_aligned(a.x, b.x, c.x, x) || !small_aligned(a.y, b.y, c.y, y)) return std::nullopt;
  return integer_turn(x, y);
}

}  // namespace

WrittenValue written_double(double value) {
  const Split part = split(value);
  // The least significand, so that whole numbers are small ones.
  const int zeros = part.magnitude == 0 ? 0 : std::countr_zero(part.magnitude);
  const auto magnitude = static_cast<std::int64_t>(part.magnitude >> zeros);
  return {part.negative ? -magnitude : magnitude, static_cast<std::int16_t>(part.exponent + zeros),
          0};
}

namespace {

// Whether three values are written to one power of two and of five, as an
// axis of a list written to a fixed number of places is.
bool alike(const WrittenValue& p, const WrittenValue& q, const WrittenValue& r) {
  return p.twos == q.twos && p.twos == r.twos && p.fives == q.fives && p.fives == r.fives;
}

}  // namespace

int written_orientation(const WrittenPoint& a, const WrittenPoint& b, const WrittenPoint& c,
                        PlanePoint near_a, PlanePoint near_b, PlanePoint near_c) {
  // Then the turn is that of the significands (each axis scaled by one
  // positive factor), below 2^60 each: exact in 128 bits, and no filter needed.
  if (alike(a.x, b.x, c.x) && alike(a.y, b.y, c.y)) {
    return integer_turn({a.x.significand, b.x.significand, c.x.significand},
                        {a.y.significand, b.y.significand, c.y.significand});
  }
  const auto spread = [](double p, double q) { return std::fabs(p) + std::fabs(q); };
  const double scale =
      rescaling(std::max({spread(near_a.x, near_c.x), spread(near_a.y, near_c.y),
                          spread(near_b.x, near_c.x), spread(near_b.y, near_c.y)}));
  const double ax = (near_a.x - near_c.x) * scale, ay = (near_a.y - near_c.y) * scale;
  const double bx = (near_b.x - near_c.x) * scale, by = (near_b.y - near_c.y) * scale;
  const double left = ax * by;
  const double right = ay * bx;
  const double determinant = left - right;
  // Each value may lie 2^-52 of itself from the one written, so each
  // difference by that much of its two values' magnitudes (the spread):
  // each product moves by the spreads times the other difference, and by
  // the spreads' product in the second order; then the filter's own
  // rounding, and room for what underflows.
  const double sax = spread(near_a.x, near_c.x) * scale, say = spread(near_a.y, near_c.y) * scale;
  const double sbx = spread(near_b.x, near_c.x) * scale, sby = spread(near_b.y, near_c.y) * scale;
  const double first =
      sax * std::fabs(by) + sby * std::fabs(ax) + say * std::fabs(bx) + sbx * std::fabs(ay);
  const double second = sax * sby + say * sbx;
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon() / 2;
  const double bound = 0x1p-50 * first + 0x1p-100 * second +
                       4 * kEpsilon * (std::fabs(left) + std::fabs(right)) + 0x1p-1000;
  const int sign = static_cast<int>(determinant > bound) - static_cast<int>(-determinant > bound);
  if (sign != 0) return sign;
  if (const auto small = small_orientation(a, b, c)) return *small;
  return aligned_orientation(a, b, c);
}

int compare_written(WrittenValue a, WrittenValue b) {
  // Values written alike, to one number of places, as most are.
  if (a.twos == b.twos && a.fives == b.fives) {
    return (a.significand > b.significand) - (a.significand < b.significand);
  }
  std::array<std::int64_t, 3> small{};
  if (small_aligned(a, b, WrittenValue{}, small)) {
    return (small[0] > small[1]) - (small[0] < small[1]);
  }
  const auto values = aligned(a, b, WrittenValue{});
  return sign_of(minus(values[0], values[1]));
}

}  // namespace trivert
