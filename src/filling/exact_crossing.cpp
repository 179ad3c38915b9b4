#include "filling/exact_crossing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "filling/long_integer.h"

namespace trivert {
namespace {

// A coordinate of the crossing, exactly: numerator / denominator × 2^twos,
// the denominator positive.
struct ExactCoordinate {
  LongInteger numerator;
  LongInteger denominator;
  int twos = 0;
};

// A double as m × 2^e.
struct Dyadic {
  std::int64_t m = 0;
  int e = 0;
};

Dyadic dyadic(double value) {
  if (value == 0) return {};
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);
  return {static_cast<std::int64_t>(std::ldexp(fraction, 53)), exponent - 53};
}

// The midpoint of two neighbouring doubles, over the lesser exponent (theirs
// differ by one at most).
Dyadic midpoint(double lower, double upper) {
  const Dyadic p = dyadic(lower);
  const Dyadic q = dyadic(upper);
  if (p.m == 0) return {q.m, q.e - 1};
  if (q.m == 0) return {p.m, p.e - 1};
  const int e = std::min(p.e, q.e);
  return {p.m * (std::int64_t{1} << (p.e - e)) + q.m * (std::int64_t{1} << (q.e - e)), e - 1};
}

// The sign of coordinate - m × 2^e.
int compare_to(const ExactCoordinate& value, Dyadic dyadic) {
  const int sign = value.numerator.sign();
  const int other = (dyadic.m > 0) - (dyadic.m < 0);
  if (sign != other) return sign < other ? -1 : 1;
  LongInteger left = value.numerator;
  LongInteger right = LongInteger(dyadic.m) * value.denominator;
  if (value.twos >= dyadic.e) {
    left.shift_left(value.twos - dyadic.e);
  } else {
    right.shift_left(dyadic.e - value.twos);
  }
  return compare(left, right);
}

// The four values of one axis as integers over their least twos and fives.
struct AlignedAxis {
  std::array<LongInteger, 4> values;
  int twos = 0;
  int fives = 0;
};

AlignedAxis aligned(const std::array<WrittenValue, 4>& parts) {
  AlignedAxis axis;
  std::tie(axis.twos, axis.fives) = least_twos_and_fives(parts);
  if (axis.twos == std::numeric_limits<int>::max()) return {{}, 0, 0};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].significand == 0) continue;
    axis.values[i] = LongInteger(parts[i].significand);
    axis.values[i].shift_left(parts[i].twos - axis.twos);
    axis.values[i].times_power_of_five(parts[i].fives - axis.fives);
  }
  return axis;
}

// numerator / denominator × 2^twos × 5^fives, the fives moved into the
// numerator or the denominator.
ExactCoordinate coordinate(LongInteger numerator, LongInteger denominator, int twos, int fives) {
  if (fives >= 0) {
    numerator.times_power_of_five(fives);
  } else {
    denominator.times_power_of_five(-fives);
  }
  return {std::move(numerator), std::move(denominator), twos};
}

// The point where the line through edge a, b crosses that through c, d:
// a + t (b - a) with t = fa / (fa - fb), fa and fb the turns of c, d, a and
// c, d, b, so that it is (b fa - a fb) / (fa - fb) on each axis. None when
// the lines are parallel or one.
std::optional<std::array<ExactCoordinate, 2>> exact_crossing(
    const std::array<WrittenPoint, 2>& first, const std::array<WrittenPoint, 2>& second) {
  const auto& [a, b] = first;
  const auto& [c, d] = second;
  // The common powers on each axis cancel in t.
  const AlignedAxis x = aligned({a.x, b.x, c.x, d.x});
  const AlignedAxis y = aligned({a.y, b.y, c.y, d.y});
  const LongInteger run = x.values[3] - x.values[2];
  const LongInteger rise = y.values[3] - y.values[2];
  LongInteger from_a = run * (y.values[0] - y.values[2]) - rise * (x.values[0] - x.values[2]);
  LongInteger from_b = run * (y.values[1] - y.values[2]) - rise * (x.values[1] - x.values[2]);
  LongInteger weight = from_a - from_b;
  if (weight.sign() == 0) return std::nullopt;
  if (weight.sign() < 0) {
    from_a = -from_a;
    from_b = -from_b;
    weight = -weight;
  }
  return std::array{
      coordinate(x.values[1] * from_a - x.values[0] * from_b, weight, x.twos, x.fives),
      coordinate(y.values[1] * from_a - y.values[0] * from_b, weight, y.twos, y.fives)};
}

// Finite doubles in their order as integers: +0 and -0 are 0, and each
// double's neighbours are the integers beside it.
std::int64_t key_of(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto magnitude = static_cast<std::int64_t>(bits & ~(std::uint64_t{1} << 63));
  return (bits >> 63) != 0 ? -magnitude : magnitude;
}

double double_of(std::int64_t key) {
  if (key >= 0) return std::bit_cast<double>(static_cast<std::uint64_t>(key));
  return std::bit_cast<double>(static_cast<std::uint64_t>(-key) | (std::uint64_t{1} << 63));
}

std::uint64_t distance(std::int64_t from, std::int64_t to) {
  return static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
}

int compare_to_key(const ExactCoordinate& value, std::int64_t key) {
  return compare_to(value, dyadic(double_of(key)));
}

// Narrows below < start < above, with double_of(below) <= value <
// double_of(above), by steps of 1, 2, 4, ... from start, which a good
// estimate makes a few.
void gallop(const ExactCoordinate& value, std::int64_t start, std::int64_t& below,
            std::int64_t& above) {
  if (start <= below || start >= above) return;
  if (compare_to_key(value, start) >= 0) {
    below = start;
    for (std::uint64_t step = 1; step != 0 && step < distance(start, above); step <<= 1) {
      const std::int64_t probe = start + static_cast<std::int64_t>(step);
      if (compare_to_key(value, probe) < 0) {
        above = probe;
        return;
      }
      below = probe;
    }
    return;
  }
  above = start;
  for (std::uint64_t step = 1; step != 0 && step < distance(below, start); step <<= 1) {
    const std::int64_t probe = start - static_cast<std::int64_t>(step);
    if (compare_to_key(value, probe) >= 0) {
      below = probe;
      return;
    }
    above = probe;
  }
}

// The double nearest to `value` among those from low to high (ties to the
// even one), looked for from `start`.
double nearest_within(const ExactCoordinate& value, double low, double high, double start) {
  if (!(low < high) || compare_to(value, dyadic(low)) <= 0) return low;
  if (compare_to(value, dyadic(high)) >= 0) return high;
  std::int64_t below = key_of(low);
  std::int64_t above = key_of(high);
  if (!std::isnan(start)) gallop(value, key_of(std::clamp(start, low, high)), below, above);
  while (distance(below, above) > 1) {
    const std::int64_t middle = below + static_cast<std::int64_t>(distance(below, above) / 2);
    (compare_to_key(value, middle) >= 0 ? below : above) = middle;
  }
  const int side = compare_to(value, midpoint(double_of(below), double_of(above)));
  if (side == 0) return double_of((below & 1) == 0 ? below : above);
  return double_of(side < 0 ? below : above);
}

// The span both segments cover on one axis.
std::pair<double, double> shared_span(double p, double q, double r, double s) {
  return {std::max(std::min(p, q), std::min(r, s)), std::min(std::max(p, q), std::max(r, s))};
}

// A power of two that brings the largest magnitude near 1, so that the
// estimate's products neither overflow nor underflow.
int scale_exponent(const CrossingSide& first, const CrossingSide& second) {
  double largest = 0;
  for (const PlanePoint p : {first.ends[0], first.ends[1], second.ends[0], second.ends[1]}) {
    largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
  }
  int exponent = 0;
  std::frexp(largest, &exponent);
  return exponent;
}

// The crossing in floating point, near the exact one unless the lines are
// nearly parallel: where the search for the nearest doubles starts.
PlanePoint estimate(const CrossingSide& first, const CrossingSide& second) {
  const int exponent = scale_exponent(first, second);
  const auto scaled = [exponent](PlanePoint p) {
    return PlanePoint{std::ldexp(p.x, -exponent), std::ldexp(p.y, -exponent)};
  };
  const PlanePoint a = scaled(first.ends[0]), b = scaled(first.ends[1]);
  const PlanePoint c = scaled(second.ends[0]), d = scaled(second.ends[1]);
  const auto cross = [](PlanePoint o, PlanePoint p, PlanePoint q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
  };
  const double from_a = cross(c, d, a);
  const double from_b = cross(c, d, b);
  const double t = from_a / (from_a - from_b);
  return {std::ldexp(a.x + t * (b.x - a.x), exponent), std::ldexp(a.y + t * (b.y - a.y), exponent)};
}

}  // namespace

PlanePoint crossing_corner(const CrossingSide& first, const CrossingSide& second) {
  const auto [low_x, high_x] =
      shared_span(first.ends[0].x, first.ends[1].x, second.ends[0].x, second.ends[1].x);
  const auto [low_y, high_y] =
      shared_span(first.ends[0].y, first.ends[1].y, second.ends[0].y, second.ends[1].y);
  const PlanePoint start = estimate(first, second);
  auto exact = exact_crossing(first.edge, second.edge);
  if (!exact) exact = exact_crossing(first.written_ends, second.written_ends);
  if (!exact) {
    // Not reached: segments whose insides cross are not parallel. The
    // estimate, kept in the box, would serve.
    const auto within = [](double v, double low, double high) {
      return std::isnan(v) || low > high ? low : std::clamp(v, low, high);
    };
    return {within(start.x, low_x, high_x), within(start.y, low_y, high_y)};
  }
  return {nearest_within((*exact)[0], low_x, high_x, start.x),
          nearest_within((*exact)[1], low_y, high_y, start.y)};
}

}  // namespace trivert
