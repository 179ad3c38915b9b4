#include "preview/triangle_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace trivert {
namespace {

// A fan over `corners` points of a zigzag, as polygon mode makes it.
std::vector<Triangle> fan(std::size_t corners) {
  std::vector<Triangle> triangles;
  const auto at = [](std::size_t i) {
    return Point{static_cast<double>(i) * 0.125, static_cast<double>(i % 7) - 3.5, 0};
  };
  for (std::size_t i = 2; i < corners; ++i) triangles.push_back({at(0), at(i - 1), at(i)});
  return triangles;
}

// Walls over a square, as extrusion mode makes them.
std::vector<Triangle> walls() {
  const std::vector<Point> outline{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
  std::vector<Triangle> triangles;
  for (std::size_t i = 1; i < outline.size(); ++i) {
    const Point& bp = outline[i - 1];
    const Point& bc = outline[i];
    const Point tp{bp[0], bp[1], 2};
    const Point tc{bc[0], bc[1], 2};
    triangles.push_back({bp, bc, tp});
    triangles.push_back({bc, tc, tp});
  }
  return triangles;
}

// Triangles none of which shares a corner with the one before.
std::vector<Triangle> apart(std::size_t count) {
  std::vector<Triangle> triangles;
  for (std::size_t i = 0; i < count; ++i) {
    const auto x = static_cast<double>(i);
    triangles.push_back({{{x, 0, 0}, {x, 1, 0}, {x, 0, 1}}});
  }
  return triangles;
}

bool same_triangle(const Triangle& a, const Triangle& b) {
  return same_bits(a[0], b[0]) && same_bits(a[1], b[1]) && same_bits(a[2], b[2]);
}

TriangleStore stored(const std::vector<Triangle>& triangles) {
  TriangleStore store;
  for (const Triangle& triangle : triangles) store.add(MeasuredTriangle(triangle));
  return store;
}

struct Held {
  std::string label;
  std::vector<Triangle> triangles;
};

// What comes back is what went in, bit for bit and in order, with the
// facing it was measured with, across the pieces the store holds it in.
TEST(TriangleStore, GivesBackEveryTriangleAndItsFacing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Held> cases{
      {"a fan over many pieces", fan(30'000)},
      {"walls", walls()},
      {"corners repeated within a triangle", {{{{1, 2, 3}, {1, 2, 3}, {4, 5, 6}}}}},
      {"zeros of both signs and a corner that is no number",
       {{{{0, 0, 0}, {-0.0, 1, 0}, {1, -0.0, 0}}},
        {{{-0.0, 0, 0}, {-0.0, 1, 0}, {1, -0.0, 0}}},
        {{{0, 0, 0}, {-0.0, 1, 0}, {-0.0, 0, 0}}},
        {{{nan, 0, 0}, {-0.0, 1, 0}, {0, 0, 0}}}}},
      {"degenerate, then facing",
       {{{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}}, {{{0, 0, 0}, {2, 2, 2}, {1, 0, 0}}}}},
  };
  for (const Held& held : cases) {
    const TriangleStore store = stored(held.triangles);
    EXPECT_TRUE(store.holds()) << held.label;
    EXPECT_EQ(store.triangles(), held.triangles.size()) << held.label;
    std::size_t next = 0;
    store.each([&](const MeasuredTriangle& measured) {
      ASSERT_LT(next, held.triangles.size()) << held.label;
      const Triangle& added = held.triangles[next++];
      EXPECT_TRUE(same_triangle(measured.triangle(), added)) << held.label << " " << next;
      const Facing facing = facing_of(added);
      EXPECT_EQ(measured.facing().degenerate, facing.degenerate) << held.label << " " << next;
      EXPECT_EQ(measured.facing().axis, facing.axis) << held.label << " " << next;
      EXPECT_EQ(measured.facing().sign, facing.sign) << held.label << " " << next;
    });
    EXPECT_EQ(next, held.triangles.size()) << held.label;
  }
}

// A fan or walls bring one new corner a triangle, which with the two bytes
// of what repeats and how it faces is 26 bytes.
TEST(TriangleStore, AFanOrWallsTakeTwentySixBytesATriangle) {
  EXPECT_EQ(stored(fan(1002)).bytes(), 74U + 26 * 999);
  EXPECT_EQ(stored(walls()).bytes(), 74U + 26 * 7);
}

// Past 32 bytes a triangle the store lets go of everything and takes
// nothing more, so that the scene is read again instead; a triangle now
// and then that shares nothing stays within.
TEST(TriangleStore, GivesUpPastThirtyTwoBytesATriangle) {
  TriangleStore store = stored(apart(2));
  EXPECT_FALSE(store.holds());
  EXPECT_EQ(store.bytes(), 0U);
  for (const Triangle& triangle : fan(10)) store.add(MeasuredTriangle(triangle));
  std::size_t visited = 0;
  store.each([&](const MeasuredTriangle&) { ++visited; });
  EXPECT_EQ(visited, 0U);

  std::vector<Triangle> mixed = fan(1000);
  const std::vector<Triangle> lone = apart(20);
  for (std::size_t i = 0; i < lone.size(); ++i) mixed[50 * i + 25] = lone[i];
  const TriangleStore within = stored(mixed);
  EXPECT_TRUE(within.holds());
  EXPECT_LE(within.bytes(), 32 * mixed.size());
}

}  // namespace
}  // namespace trivert
