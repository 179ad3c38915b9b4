#include "filling/exact_predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace trivert {
namespace {

__extension__ using Int128 = __int128;

// Integer points, turned into doubles as i × 2^scale (exact for |i| < 2^53).
struct IntPoint {
  std::int64_t x, y;
};

int integer_turn(IntPoint a, IntPoint b, IntPoint c) {
  const Int128 d = Int128{a.x - c.x} * (b.y - c.y) - Int128{a.y - c.y} * (b.x - c.x);
  return (d > 0) - (d < 0);
}

PlanePoint scaled(IntPoint p, int scale) {
  return {std::ldexp(static_cast<double>(p.x), scale), std::ldexp(static_cast<double>(p.y), scale)};
}

bool exact_at(IntPoint p, int scale) {
  const PlanePoint q = scaled(p, scale);
  return static_cast<std::int64_t>(std::ldexp(q.x, -scale)) == p.x &&
         static_cast<std::int64_t>(std::ldexp(q.y, -scale)) == p.y;
}

constexpr std::int64_t kUnit = std::int64_t{1} << 52;

struct TurnCase {
  const char* name;
  IntPoint a, b, c;
};

// Points one last place apart around 1.0 (integers over 2^52), where a
// rounded determinant is mostly noise, and plain integer turns.
const std::vector<TurnCase> kTurnCases = {
    {"counterclockwise", {0, 0}, {4, 0}, {0, 3}},
    {"clockwise", {0, 0}, {0, 3}, {4, 0}},
    {"collinear", {1, 1}, {3, 3}, {7, 7}},
    {"repeated corner", {5, 2}, {5, 2}, {9, 4}},
    {"one place above a line", {kUnit, kUnit + 1}, {2 * kUnit, 2 * kUnit}, {3 * kUnit, 3 * kUnit}},
    {"one place below a line", {kUnit + 1, kUnit}, {2 * kUnit, 2 * kUnit}, {3 * kUnit, 3 * kUnit}},
    {"on a steep line",
     {kUnit / 2, 3 * kUnit / 2},
     {kUnit / 2 + 1, 3 * kUnit / 2 + 3},
     {kUnit / 2 + 5, 3 * kUnit / 2 + 15}},
    {"off a steep line",
     {kUnit / 2, 3 * kUnit / 2},
     {kUnit / 2 + 1, 3 * kUnit / 2 + 3},
     {kUnit / 2 + 5, 3 * kUnit / 2 + 14}},
    {"large and nearly flat", {-kUnit + 7, -3}, {kUnit - 1, 2}, {3, 0}},
};

TEST(Orientation, AgreesWithIntegerTurnsAtEveryScale) {
  // From subnormal products to values near the largest double: a uniform
  // power of two keeps the sign, so the integer turn is the answer at each.
  for (const int scale : {-1074 + 0, -1000, -600, -100, -52, 0, 100, 500, 900, 970}) {
    for (const TurnCase& c : kTurnCases) {
      const PlanePoint a = scaled(c.a, scale);
      const PlanePoint b = scaled(c.b, scale);
      const PlanePoint p = scaled(c.c, scale);
      // A scale that would round an input is no case of the values given.
      if (!exact_at(c.a, scale) || !exact_at(c.b, scale) || !exact_at(c.c, scale)) continue;
      const int expected = integer_turn(c.a, c.b, c.c);
      EXPECT_EQ(orientation(a, b, p), expected) << c.name << " at 2^" << scale;
      EXPECT_EQ(exact_orientation(a, b, p), expected) << c.name << " at 2^" << scale;
      // Every cyclic order turns the same way; a swap reverses the turn.
      EXPECT_EQ(orientation(b, p, a), expected) << c.name << " at 2^" << scale;
      EXPECT_EQ(orientation(b, a, p), -expected) << c.name << " at 2^" << scale;
    }
  }
}

TEST(Orientation, MixedMagnitudesAreExact) {
  // Axes of very different size in one decision: 1e300 and 1e-300 together.
  const double big = 0x1p996;
  const double tiny = 0x1p-1070;
  EXPECT_EQ(orientation({0, 0}, {big, tiny}, {2 * big, 2 * tiny}), 0);
  EXPECT_EQ(orientation({0, 0}, {big, tiny}, {2 * big, 3 * tiny}), 1);
  EXPECT_EQ(orientation({0, 0}, {big, tiny}, {2 * big, tiny}), -1);
  // The largest doubles: the differences overflow in floating point.
  const double top = 0x1.fffffffffffffp1023;
  EXPECT_EQ(orientation({-top, -top}, {top, top}, {0, 0}), 0);
  EXPECT_EQ(orientation({-top, -top}, {top, top}, {-top, top}), 1);
  EXPECT_EQ(orientation({-top, -top}, {top, top}, {0, 0x1p-1074}), 1);
  EXPECT_EQ(orientation({-top, -top}, {top, top}, {0x1p-1074, 0}), -1);
}

}  // namespace
}  // namespace trivert
