#include "preview/scene_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/test_case_label.h"

namespace trivert {
namespace {

Triangle flat(double ax, double ay, double bx, double by, double cx, double cy) {
  return {{{ax, ay, 0}, {bx, by, 0}, {cx, cy, 0}}};
}

// The fan polygon mode makes over an outline in the plane Z = 0.
std::vector<Triangle> fan(const std::vector<std::array<double, 2>>& outline) {
  std::vector<Triangle> triangles;
  for (std::size_t i = 2; i < outline.size(); ++i) {
    triangles.push_back(flat(outline[0][0], outline[0][1], outline[i - 1][0], outline[i - 1][1],
                             outline[i][0], outline[i][1]));
  }
  return triangles;
}

SceneChecks checked(const std::vector<Triangle>& triangles) {
  SceneChecks checks;
  for (const Triangle& triangle : triangles) checks.add(triangle);
  return checks;
}

TEST(SceneChecks, CountsBoxAndFirstCorner) {
  const SceneChecks checks =
      checked({{{{1, -2, 3}, {4, 5, -6}, {0, 0, 0}}}, {{{-7, 8, 9}, {1, 1, 1}, {2, 2, 2}}}});
  EXPECT_EQ(checks.triangles(), 2U);
  EXPECT_FALSE(checks.box().empty);
  EXPECT_EQ(checks.box().low, (Point{-7, -2, -6}));
  EXPECT_EQ(checks.box().high, (Point{4, 8, 9}));
  EXPECT_EQ(checks.first_corner(), (Point{1, -2, 3}));
  EXPECT_TRUE(SceneChecks().box().empty);
  EXPECT_FALSE(SceneChecks().first_corner());
}

struct Flatness {
  std::string label;
  Triangle triangle;
  bool degenerate;
};

class SceneChecksDegenerate : public ::testing::TestWithParam<Flatness> {};

TEST_P(SceneChecksDegenerate, TellsZeroArea) {
  EXPECT_EQ(facing_of(GetParam().triangle).degenerate, GetParam().degenerate);
  EXPECT_EQ(checked({GetParam().triangle}).degenerate(), GetParam().degenerate ? 1U : 0U);
}

// Repeated corners, corners on one line (also in decimals that no binary
// number holds exactly), and thin triangles that still have an area.
INSTANTIATE_TEST_SUITE_P(
    Triangles, SceneChecksDegenerate,
    ::testing::Values(
        Flatness{"repeated corner", flat(0, 0, 1, 1, 0, 0), true},
        Flatness{"one point", flat(2, 2, 2, 2, 2, 2), true},
        Flatness{"on a line", flat(0, 0, 1, 1, 3, 3), true},
        Flatness{"decimals on a line", {{{0.1, 0.2, 0.3}, {0.3, 0.6, 0.9}, {0.7, 1.4, 2.1}}}, true},
        Flatness{"thin", flat(0, 0, 1000, 0, 500, 0.001), false},
        Flatness{"tiny", flat(0, 0, 1e-30, 0, 0, 1e-30), false},
        Flatness{"large", flat(0, 0, 1e300, 0, 0, 1e300), false},
        Flatness{"across the whole range", flat(-1e308, -1e308, 1e308, -1e308, 0, 1e308), false},
        Flatness{"on a line across the whole range", flat(-1e308, -1e308, 0, 0, 1e308, 1e308),
                 true},
        Flatness{"tiny near the largest",
                 {{{1e308, 0, 0}, {1e308, 1e-300, 0}, {1e308, 0, 1e-300}}},
                 false},
        Flatness{"subnormal", flat(0, 0, 5e-324, 0, 0, 5e-324), false},
        Flatness{"subnormal on a line", flat(0, 0, 5e-324, 5e-324, 1e-323, 1e-323), true}),
    label_by(&Flatness::label));

// The turning direction is told the same at the edges of the range: a
// triangle run counterclockwise in XY faces +Z, run back it faces -Z.
TEST(SceneChecks, TurningAtTheEdgesOfTheRange) {
  const std::vector<Triangle> counterclockwise{
      flat(-1e308, -1e308, 1e308, -1e308, 1e308, 1e308),
      flat(-1e300, -1e300, 1e300, -1e300, 0, 1e300),
      flat(0, 0, 5e-324, 0, 0, 5e-324),
      {{{-1e308, 0, 7}, {1e308, 0, 7}, {0, 1e300, 7}}},
  };
  for (const Triangle& triangle : counterclockwise) {
    const Facing facing = facing_of(triangle);
    EXPECT_FALSE(facing.degenerate) << triangle[1][0];
    EXPECT_EQ(facing.axis, 2U) << triangle[1][0];
    EXPECT_EQ(facing.sign, 1) << triangle[1][0];
    EXPECT_EQ(facing_of({triangle[0], triangle[2], triangle[1]}).sign, -1) << triangle[1][0];
  }
}

// A fan over a convex outline turns one way; over a concave one the
// triangles across the notch turn back. Run the other way round, from
// another first corner, the fold takes two triangles (and one is flat).
TEST(SceneChecks, FoldedTrianglesOfAConcaveFan) {
  const std::vector<std::array<double, 2>> notched{{0, 0}, {4, 0}, {4, 4}, {3, 4},
                                                   {3, 1}, {1, 1}, {1, 4}, {0, 4}};
  const SceneChecks concave = checked(fan(notched));
  const Turning turning = concave.turning();
  EXPECT_EQ(turning.axis, 2U);
  EXPECT_EQ(turning.usual_sign, 1);
  EXPECT_EQ(turning.opposite, 1U);
  const std::vector<Triangle> triangles = fan(notched);
  EXPECT_TRUE(turns_opposite(triangles[2], turning));  // (0,0) (3,4) (3,1)
  EXPECT_FALSE(turns_opposite(triangles[3], turning));

  std::vector<std::array<double, 2>> backwards(notched.rbegin(), notched.rend());
  const Turning reversed = checked(fan(backwards)).turning();
  EXPECT_EQ(reversed.usual_sign, -1);
  EXPECT_EQ(reversed.opposite, 2U);
  EXPECT_EQ(checked(fan(backwards)).degenerate(), 1U);

  EXPECT_EQ(checked(fan({{0, 0}, {4, 0}, {4, 4}, {0, 4}})).turning().opposite, 0U);
}

// Walls face many ways; the axis most of them face is compared, and where
// its two signs are even no side is the usual one. A degenerate triangle
// turns no way.
TEST(SceneChecks, WallsAndFlatTrianglesTurnNoWayOfTheirOwn) {
  const std::vector<Triangle> box_walls{{{{0, 0, 0}, {3, 0, 0}, {0, 0, 2}}},
                                        {{{3, 0, 0}, {3, 0, 2}, {0, 0, 2}}},
                                        {{{3, 2, 0}, {0, 2, 0}, {3, 2, 2}}},
                                        {{{0, 2, 0}, {0, 2, 2}, {3, 2, 2}}},
                                        {{{3, 0, 0}, {3, 2, 0}, {3, 0, 2}}}};
  const Turning walls = checked(box_walls).turning();
  EXPECT_EQ(walls.axis, 1U);
  EXPECT_EQ(walls.usual_sign, 0);
  EXPECT_EQ(walls.opposite, 0U);
  const Turning turning{2, 1, 0};
  EXPECT_FALSE(turns_opposite(flat(0, 0, 1, 1, 2, 2), turning));
  EXPECT_FALSE(turns_opposite(box_walls[0], turning));
  EXPECT_TRUE(turns_opposite(flat(0, 0, 0, 1, 1, 0), turning));
}

}  // namespace
}  // namespace trivert
