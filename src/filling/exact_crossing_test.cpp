#include "filling/exact_crossing.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "filling/test_support_nearest.h"

namespace trivert {
namespace {

using testing::Int128;
using testing::nearest_double;

// A coordinate as written and the double near it that the sweep sees.
struct Coordinate {
  WrittenValue written;
  double near = 0;
};

Coordinate value(double v) {
  int exponent = 0;
  const double fraction = std::frexp(v, &exponent);
  return {{static_cast<std::int64_t>(std::ldexp(fraction, 53)),
           static_cast<std::int16_t>(exponent - 53), 0},
          v};
}

// A plain decimal by its digits and power of ten.
Coordinate decimal(std::string_view text) {
  std::int64_t digits = 0;
  int places = 0;
  bool after_point = false;
  for (const char c : text) {
    if (c == '.') after_point = true;
    if (c < '0' || c > '9') continue;
    digits = digits * 10 + (c - '0');
    places += after_point ? 1 : 0;
  }
  const bool negative = text.front() == '-';
  double near = 0;
  std::from_chars(text.data(), text.data() + text.size(), near);
  const auto power = static_cast<std::int16_t>(-places);
  return {{negative ? -digits : digits, power, power}, near};
}

// digit × 10^-310 as a plain decimal.
std::string tiny(const char* digit) { return "0." + std::string(309, '0') + digit; }

struct Point {
  Coordinate x, y;
};

CrossingSide side(Point from, Point to) {
  const std::array<WrittenPoint, 2> written = {WrittenPoint{from.x.written, from.y.written},
                                               WrittenPoint{to.x.written, to.y.written}};
  return {
      {PlanePoint{from.x.near, from.y.near}, PlanePoint{to.x.near, to.y.near}}, written, written};
}

// The exact coordinate the case was built to cross at: p / q × 2^twos, or a
// decimal, whose nearest double the correctly rounding from_chars gives.
struct Exact {
  Int128 p = 0;
  Int128 q = 1;
  int twos = 0;
  const char* decimal = nullptr;

  double nearest() const {
    if (decimal == nullptr) return nearest_double(p, q, twos);
    double v = 0;
    std::from_chars(decimal, decimal + std::string_view(decimal).size(), v);
    return v;
  }
};

Point at(double x, double y) { return {value(x), value(y)}; }

const double kU = std::numeric_limits<double>::denorm_min();
const double kMost = std::numeric_limits<double>::max();
constexpr Int128 kMostSignificand = (Int128{1} << 53) - 1;  // kMost = this × 2^971

// The lines y = x and y = 1 - 2x (each scaled), crossing at a third.
std::array<Point, 4> bow_tie(double scale) {
  return {at(0, 0), at(scale, scale), at(0, scale), at(scale, -scale)};
}

// L(L+1)/(2L+1) and (L-1)(L+1)/(2L+1) for L = 2^52: two lines whose slopes
// differ by 3 parts in 2^53.
constexpr Int128 kL = Int128{1} << 52;

// Each case crosses where it was built to; the made corner is the nearest
// double on each axis, finite, in every range of doubles.
TEST(CrossingCorner, IsTheNearestDoubleToTheExactCrossing) {
  struct Case {
    const char* name;
    std::array<Point, 4> corners;  // the first edge's two, then the second's
    Exact x, y;
  };
  const double big = std::ldexp(1.0, 996);
  const double small = std::ldexp(1.0, -997);
  const double l = std::ldexp(1.0, 52);
  const double l_huge = std::ldexp(l, 900);
  const Case cases[] = {
      {"a bow-tie through a third", bow_tie(1), {1, 3}, {1, 3}},
      {"decimals crossing at no double",
       {{{decimal("0"), decimal("0")},
         {decimal("0.3"), decimal("0.1")},
         {decimal("0.1"), decimal("0.1")},
         {decimal("0.2"), decimal("0")}}},
       {3, 20},
       {1, 20}},
      {"decimals far below one",
       {{{decimal("0"), decimal("0")},
         {decimal(tiny("3")), decimal(tiny("1"))},
         {decimal(tiny("1")), decimal(tiny("1"))},
         {decimal(tiny("2")), decimal("0")}}},
       {0, 1, 0, "1.5e-310"},
       {0, 1, 0, "5e-311"}},
      {"near 1e300", bow_tie(big), {1, 3, 996}, {1, 3, 996}},
      {"near 1e-300", bow_tie(small), {1, 3, -997}, {1, 3, -997}},
      {"near the largest double, across the whole range",
       {at(-kMost, -kMost), at(kMost, kMost), at(-kMost, kMost), at(kMost, 0)},
       {kMostSignificand, 3, 971},
       {kMostSignificand, 3, 971}},
      {"in the subnormals", bow_tie(2 * kU), {2, 3, -1074}, {2, 3, -1074}},
      {"a tie in the subnormals, to the even",
       {at(0, 0), at(3 * kU, 3 * kU), at(0, 3 * kU), at(3 * kU, 0)},
       {3, 2, -1074},
       {3, 2, -1074}},
      {"a tie between zero and the least subnormal",
       {at(0, 0), at(kU, kU), at(0, kU), at(kU, 0)},
       {1, 2, -1074},
       {1, 2, -1074}},
      {"a tie above 2^53, down to the even",
       {at(0, 0), at(0x1p54 + 2, 0x1p54 + 2), at(0, 0x1p54 + 2), at(0x1p54 + 2, 0)},
       {(Int128{1} << 53) + 1, 1},
       {(Int128{1} << 53) + 1, 1}},
      {"a tie above 2^53, up to the even",
       {at(0, 0), at(0x1p54 + 6, 0x1p54 + 6), at(0, 0x1p54 + 6), at(0x1p54 + 6, 0)},
       {(Int128{1} << 53) + 3, 1},
       {(Int128{1} << 53) + 3, 1}},
      {"mixed magnitudes on one edge",
       {at(0x1p-1000, 0x3p-1000), at(0x1p1000, 0x3p1000), at(0, 1), at(3, -1)},
       {3, 11},
       {9, 11}},
      {"nearly parallel edges",
       {at(0, 0), at(l, l - 1), at(0, -1), at(l + 1, l + 1)},
       {kL * (kL + 1), 2 * kL + 1},
       {(kL - 1) * (kL + 1), 2 * kL + 1}},
      {"nearly parallel edges near 1e286",
       {at(0, 0), at(l_huge, std::ldexp(l - 1, 900)), at(0, -std::ldexp(1.0, 900)),
        at(std::ldexp(l + 1, 900), std::ldexp(l + 1, 900))},
       {kL * (kL + 1), 2 * kL + 1, 900},
       {(kL - 1) * (kL + 1), 2 * kL + 1, 900}},
  };
  for (const Case& c : cases) {
    const auto& [a, b, p, q] = c.corners;
    for (const bool swapped : {false, true}) {
      const PlanePoint made = swapped ? crossing_corner(side(p, q), side(b, a))
                                      : crossing_corner(side(a, b), side(p, q));
      const std::string what = std::string(c.name) + (swapped ? ", edges swapped" : "");
      EXPECT_TRUE(std::isfinite(made.x) && std::isfinite(made.y)) << what;
      EXPECT_EQ(made.x, c.x.nearest()) << what;
      EXPECT_EQ(made.y, c.y.nearest()) << what;
    }
  }
}

// The point is taken on the ring edges' lines, but never leaves the
// segments: a piece of an edge cut at a corner made before keeps the
// corner made on it within its own ends.
TEST(CrossingCorner, StaysWithinBothSegments) {
  CrossingSide piece = side(at(0, 0), at(1, 1));
  piece.edge = side(at(0, 0), at(4, 4)).edge;
  const PlanePoint made = crossing_corner(piece, side(at(0, 3), at(3, 0)));
  EXPECT_EQ(made.x, 1);
  EXPECT_EQ(made.y, 1);
}

// Edges on one line (one overlaps the other) cross nowhere: the segments'
// own lines, which the sweep found to cross, give the point.
TEST(CrossingCorner, EdgesOnOneLineTakeTheSegmentsLines) {
  CrossingSide bent = side(at(1, -1), at(3, 1));
  bent.edge = side(at(1, 0), at(3, 0)).edge;
  const PlanePoint made = crossing_corner(side(at(0, 0), at(4, 0)), bent);
  EXPECT_EQ(made.x, 2);
  EXPECT_EQ(made.y, 0);
}

}  // namespace
}  // namespace trivert
