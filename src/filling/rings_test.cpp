#include "filling/rings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace trivert {
namespace {

using Values = std::array<double, 3>;

PlaneRings collect(const std::vector<Values>& vertices) {
  RingCollector collector;
  std::uint64_t record = 8;
  for (const Values& v : vertices) collector.add(v[0], v[1], v[2], record++);
  return collector.finish();
}

struct RingCase {
  const char* name;
  std::vector<Values> vertices;
  std::vector<std::uint32_t> indices;    // of the corners kept
  std::vector<std::uint32_t> ring_ends;  // after the corners kept
};

const std::vector<RingCase> kRingCases = {
    {"open ring closed implicitly", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {3}},
    {"first vertex again closes", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, {0, 1, 2}, {3}},
    {"repeats add no corner",
     {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
     {0, 2, 5},
     {3}},
    {"a closed ring, then the next",
     {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}},
     {0, 1, 2, 4, 5, 6},
     {3, 6}},
    {"the next ring may start where the one before closed",
     {{0, 0, 0},
      {4, 0, 0},
      {0, 4, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, -4, 0},
      {4, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {-4, 0, 0},
      {0, 4, 0}},
     {0, 1, 2, 4, 5, 6, 8, 9, 10},
     {3, 6, 9}},
    {"rings of two corners enclose nothing",
     {{0, 0, 0},
      {1, 0, 0},
      {0, 0, 0},
      {5, 5, 0},
      {6, 5, 0},
      {5, 6, 0},
      {5, 5, 0},
      {7, 7, 0},
      {8, 8, 0}},
     {3, 4, 5},
     {3}},
    {"z alone tells vertices apart", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}}, {0, 1, 2}, {3}},
    {"nothing but a point", {{2, 2, 2}, {2, 2, 2}}, {}, {}},
};

TEST(RingCollector, KeepsCornersAsTheRulesSay) {
  for (const RingCase& c : kRingCases) {
    const PlaneRings rings = collect(c.vertices);
    EXPECT_EQ(rings.indices, c.indices) << c.name;
    EXPECT_EQ(rings.ring_ends, c.ring_ends) << c.name;
    ASSERT_EQ(rings.records.size(), c.indices.size()) << c.name;
    for (std::size_t i = 0; i < c.indices.size(); ++i) {
      EXPECT_EQ(rings.records[i], c.indices[i] + 8) << c.name;
    }
  }
}

TEST(RingCollector, ProjectsAlongTheLargestNormalComponentKeepingTheTurn) {
  struct PlaneCase {
    const char* name;
    std::vector<Values> vertices;
    std::vector<PlanePoint> expected;
  };
  // Each ring turns counterclockwise about the normal's positive axis, or
  // clockwise about it, and must turn the same way in the projection.
  const std::vector<PlaneCase> cases = {
      {"XY", {{0, 0, 5}, {2, 0, 5}, {0, 3, 5}}, {{0, 0}, {2, 0}, {0, 3}}},
      {"XZ, normal +y", {{0, 7, 0}, {0, 7, 2}, {3, 7, 0}}, {{0, 0}, {2, 0}, {0, 3}}},
      {"XZ, normal -y", {{0, 7, 0}, {3, 7, 0}, {0, 7, 2}}, {{0, 0}, {0, 3}, {2, 0}}},
      {"YZ", {{1, 0, 0}, {1, 2, 0}, {1, 0, 3}}, {{0, 0}, {2, 0}, {0, 3}}},
      {"tilted, mostly XY", {{0, 0, 0}, {4, 0, 1}, {0, 4, 1}}, {{0, 0}, {4, 0}, {0, 4}}},
      {"huge values",
       {{0, 0x1p1000, 0}, {0, 0x1p1000, 0x1p1020}, {0x1p1021, 0x1p1000, 0}},
       {{0, 0}, {0x1p1020, 0}, {0, 0x1p1021}}},
  };
  for (const PlaneCase& c : cases) {
    const PlaneRings rings = collect(c.vertices);
    ASSERT_EQ(rings.points.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(rings.points[i].x, c.expected[i].x) << c.name << " corner " << i;
      EXPECT_EQ(rings.points[i].y, c.expected[i].y) << c.name << " corner " << i;
    }
  }
}

}  // namespace
}  // namespace trivert
