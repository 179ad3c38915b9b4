#include "preview/scene_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace trivert {
namespace {

// Zero area is decided on the values themselves: corners on one line in
// any plane, however large or small, have none; corners a last bit off the
// line, where a floating cross product rounds to nothing, have some.
TEST(SceneChecks, ZeroAreaIsExact) {
  const double big = 1e300;
  const double tiny = std::numeric_limits<double>::denorm_min();
  EXPECT_TRUE(zero_area({{{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}}));
  EXPECT_TRUE(zero_area({{{-big, 0, big}, {0, 0, 0}, {big, 0, -big}}}));
  EXPECT_TRUE(zero_area({{{0, 0, 0}, {tiny, tiny, 0}, {2 * tiny, 2 * tiny, 0}}}));
  EXPECT_TRUE(zero_area({{{1, 2, 3}, {1, 2, 3}, {4, 5, 6}}}));
  const double off = std::nextafter(0.3, 1.0);
  EXPECT_FALSE(zero_area({{{0.1, 0.1, 0}, {0.2, 0.2, 0}, {0.3, off, 0}}}));
  EXPECT_FALSE(zero_area({{{0, 0, 0}, {0, 1e-300, 0}, {0, 0, 1e-300}}}));
  EXPECT_FALSE(zero_area({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}));  // upright, seen from above a line
}

// A solid's caps: a cap that faces into the solid is opposite, walls never;
// the rest of a solid is fine.
TEST(SceneChecks, ASolidsCapsFaceAwayFromEachOther) {
  const std::vector<Triangle> walls{
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 2}}}, {{{1, 0, 0}, {1, 0, 2}, {0, 0, 2}}},
      {{{1, 0, 0}, {0, 1, 0}, {1, 0, 2}}}, {{{0, 1, 0}, {0, 1, 2}, {1, 0, 2}}},
      {{{0, 1, 0}, {0, 0, 0}, {0, 1, 2}}}, {{{0, 0, 0}, {0, 0, 2}, {0, 1, 2}}}};
  for (const bool turned : {false, true}) {
    SceneChecks checks;
    for (const Triangle& wall : walls) checks.add(wall);
    // The bottom seen from above turns clockwise (faces down), the top
    // counterclockwise; `turned` turns the top inward.
    checks.add({{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}});
    checks.add(turned ? Triangle{{{0, 0, 2}, {0, 1, 2}, {1, 0, 2}}}
                      : Triangle{{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}});
    const Findings found = checks.findings();
    EXPECT_EQ(found.shape, ShapeKind::kSolid);
    EXPECT_EQ(found.opposite, turned ? 1U : 0U);
    EXPECT_EQ(found.degenerate, 0U);
  }
}

}  // namespace
}  // namespace trivert
