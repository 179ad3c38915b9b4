#include "filling/exact_predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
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

// A value in ten-thousandths written to `places` decimals (4 or more), as
// a list would write it: its digits over that power of ten.
WrittenValue in_places(std::int64_t ten_thousandths, int places) {
  std::int64_t significand = ten_thousandths;
  for (int p = 4; p < places; ++p) significand *= 10;
  return {significand, static_cast<std::int16_t>(-places), static_cast<std::int16_t>(-places)};
}

TEST(WrittenOrientation, DecidesOnTheDecimalsAsWritten) {
  // Points in ten-thousandths, many of them on one line as written (which
  // the nearest doubles mostly are not), each axis written to one number of
  // places or to several, or as the double of a value that is one: the
  // turn of the integers is the answer every time.
  std::mt19937_64 random(37);
  std::uniform_int_distribution<std::int64_t> coordinate(-40000000, 40000000);
  std::uniform_int_distribution<int> places(4, 7);
  std::uniform_int_distribution<int> step(-3, 3);
  for (int round = 0; round < 20000; ++round) {
    const IntPoint a{coordinate(random), coordinate(random)};
    const IntPoint b{coordinate(random) / 1000, coordinate(random) / 1000};
    const int t = step(random);
    const IntPoint c = round % 2 == 0 ? IntPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}
                                      : IntPoint{coordinate(random), coordinate(random)};
    const bool mixed = round % 3 == 0;
    const auto written = [&](IntPoint p) {
      const int x_places = mixed ? places(random) : 4;
      const int y_places = mixed ? places(random) : 5;
      return WrittenPoint{in_places(p.x, x_places), in_places(p.y, y_places)};
    };
    const auto near = [](IntPoint p) {
      return PlanePoint{static_cast<double>(p.x) / 1e4, static_cast<double>(p.y) / 1e4};
    };
    WrittenPoint wa = written(a);
    // A whole number of ten-thousandths that is a double, written as one.
    if (round % 5 == 0 && a.x % 625 == 0) wa.x = written_double(static_cast<double>(a.x) / 1e4);
    const int expected = integer_turn(a, b, c);
    ASSERT_EQ(written_orientation(wa, written(b), written(c), near(a), near(b), near(c)), expected)
        << round;
    ASSERT_EQ(written_orientation(written(b), written(c), wa, near(b), near(c), near(a)), expected)
        << round;
  }
  // Collinear as written, though the doubles turn by about 1e-16.
  const auto hundredths = [](std::int64_t v) { return in_places(v * 100, 6); };
  const WrittenPoint p{hundredths(130), hundredths(-190)};
  const WrittenPoint q{hundredths(40), hundredths(-100)};
  const WrittenPoint r{hundredths(-90), hundredths(30)};
  EXPECT_EQ(written_orientation(r, p, q, {-0.90, 0.30}, {1.30, -1.90}, {0.40, -1.00}), 0);
}

}  // namespace
}  // namespace trivert
