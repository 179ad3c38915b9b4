#include "preview/scene_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace trivert {
namespace {

using Outline = std::vector<std::array<double, 2>>;

std::vector<Triangle> fan_of(const Outline& outline) {
  std::vector<Triangle> triangles;
  for (std::size_t i = 2; i < outline.size(); ++i) {
    triangles.push_back({{{outline[0][0], outline[0][1], 0},
                          {outline[i - 1][0], outline[i - 1][1], 0},
                          {outline[i][0], outline[i][1], 0}}});
  }
  return triangles;
}

// The walls extrusion mode writes over the outline, from Z 0 to Z height.
std::vector<Triangle> walls_of(const Outline& outline, double height) {
  std::vector<Triangle> triangles;
  for (std::size_t i = 1; i < outline.size(); ++i) {
    const Point bp{outline[i - 1][0], outline[i - 1][1], 0};
    const Point bc{outline[i][0], outline[i][1], 0};
    const Point tp{bp[0], bp[1], height};
    const Point tc{bc[0], bc[1], height};
    triangles.push_back({{bp, bc, tp}});
    triangles.push_back({{bc, tc, tp}});
  }
  return triangles;
}

// A closed box: its walls over a counterclockwise square, then a bottom cap
// facing down and a top cap facing up; `flip_top` turns the top cap inward.
std::vector<Triangle> box_solid(bool flip_top) {
  std::vector<Triangle> triangles = walls_of({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 3);
  triangles.push_back({{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}}});
  triangles.push_back({{{0, 0, 0}, {0, 2, 0}, {2, 2, 0}}});
  std::vector<Triangle> top{{{{0, 0, 3}, {2, 0, 3}, {2, 2, 3}}},
                            {{{0, 0, 3}, {2, 2, 3}, {0, 2, 3}}}};
  for (Triangle& t : top) {
    if (flip_top) std::swap(t[1], t[2]);
    triangles.push_back(t);
  }
  return triangles;
}

// Doubled signed area, exact for the small integers of these outlines.
double doubled_area(const Triangle& t) {
  return (t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) - (t[2][0] - t[0][0]) * (t[1][1] - t[0][1]);
}

// The triangles of a fan that turn against the outline's own turning
// (shoelace), counted independently of the judge.
std::size_t folds_of(const Outline& outline) {
  double shoelace = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const auto& p = outline[i];
    const auto& q = outline[(i + 1) % outline.size()];
    shoelace += p[0] * q[1] - q[0] * p[1];
  }
  std::size_t folds = 0;
  for (const Triangle& t : fan_of(outline)) folds += doubled_area(t) * shoelace < 0 ? 1 : 0;
  return folds;
}

// A circle of `points` corners at radius 1000, written to two decimals as a
// vertex list would hold it.
Outline rounded_circle(int points) {
  Outline outline;
  for (int i = 0; i < points; ++i) {
    const double angle = 2 * std::numbers::pi * i / points;
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.2f %.2f", 1000 * std::cos(angle),
                  1000 * std::sin(angle));
    char* end = nullptr;
    const double x = std::strtod(text.data(), &end);
    outline.push_back({x, std::strtod(end, nullptr)});
  }
  return outline;
}

struct Judged {
  ShapeKind kind;
  std::size_t opposite = 0;
  std::size_t slivers = 0;
};

Judged judged(const std::vector<Triangle>& triangles) {
  ShapeTracker shape;
  SceneChecks checks;
  for (const Triangle& t : triangles) {
    shape.add(t);
    checks.add(t);
  }
  const ShapeJudge judge(shape, checks.turning());
  Judged result{shape.kind()};
  for (const Triangle& t : triangles) {
    const Verdict verdict = judge.judge(t);
    result.opposite += verdict == Verdict::kOpposite ? 1 : 0;
    result.slivers += verdict == Verdict::kSliver ? 1 : 0;
  }
  return result;
}

const Outline kLRoom{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}, {0, 0}};
const Outline kU{{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 1}, {1, 1}, {1, 4}, {0, 4}, {0, 0}};
// A letter F, from its foot: the fan from there folds back over both arms.
const Outline kF{{0, 0}, {1, 0}, {1, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 4}, {3, 4}, {3, 5}, {0, 5}};

TEST(ShapeJudge, ExtrusionsHaveNoFoldsWhereAFanOverTheirOutlineWould) {
  for (const Outline* outline : {&kLRoom, &kU}) {
    const Judged walls = judged(walls_of(*outline, 3));
    EXPECT_EQ(walls.kind, ShapeKind::kWalls);
    EXPECT_EQ(walls.opposite, 0U);
    const Judged downwards = judged(walls_of(*outline, -3));
    EXPECT_EQ(downwards.kind, ShapeKind::kWalls);
    EXPECT_EQ(downwards.opposite, 0U);
  }
  // the same outline as a fan does fold, where the notch is
  Outline open_u(kU.begin(), kU.end() - 1);
  ASSERT_GT(folds_of(open_u), 0U);
  EXPECT_EQ(judged(fan_of(open_u)).opposite, folds_of(open_u));
}

TEST(ShapeJudge, AFoldedLetterIsAFanThatFolds) {
  const Judged letter = judged(fan_of(kF));
  EXPECT_EQ(letter.kind, ShapeKind::kFan);
  EXPECT_EQ(letter.opposite, folds_of(kF));
  EXPECT_GT(letter.opposite, 0U);
  EXPECT_EQ(letter.slivers, 0U);
  Outline backwards(kF.rbegin(), kF.rend());
  EXPECT_EQ(judged(fan_of(backwards)).opposite, folds_of(backwards));
}

// Rounding the corners of a convex circle makes triangles near the first
// corner turn back by a hair: slivers, not folds.
TEST(ShapeJudge, ARoundedCircleHasSliversAndNoFold) {
  const Outline circle = rounded_circle(100'000);
  ASSERT_GT(folds_of(circle), 0U);  // they do turn back
  const Judged fan = judged(fan_of(circle));
  EXPECT_EQ(fan.kind, ShapeKind::kFan);
  EXPECT_EQ(fan.opposite, 0U);
  EXPECT_GT(fan.slivers, 0U);
  EXPECT_EQ(fan.slivers, folds_of(circle));
}

TEST(ShapeJudge, ASolidFacesOutwardUnlessACapIsTurned) {
  const Judged solid = judged(box_solid(false));
  EXPECT_EQ(solid.kind, ShapeKind::kSolid);
  EXPECT_EQ(solid.opposite, 0U);
  const Judged turned = judged(box_solid(true));
  EXPECT_EQ(turned.kind, ShapeKind::kSolid);
  EXPECT_EQ(turned.opposite, 2U);
}

// A filling that is no fan and no walls is judged by the turning of most.
TEST(ShapeJudge, AnyOtherFillingIsJudgedByMost) {
  const std::vector<Triangle> filling{{{{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}},
                                      {{{2, 0, 0}, {2, 2, 0}, {1, 1, 0}}},
                                      {{{2, 2, 0}, {0, 2, 0}, {1, 1, 0}}}};
  const Judged fine = judged(filling);
  EXPECT_EQ(fine.kind, ShapeKind::kOther);
  EXPECT_EQ(fine.opposite, 0U);
  std::vector<Triangle> one_turned = filling;
  std::swap(one_turned[1][0], one_turned[1][1]);
  EXPECT_EQ(judged(one_turned).opposite, 1U);
}

// The outline a fan was made from: its first corner, then each triangle's
// second, and the last one's third; the walls' is their bottom corners.
TEST(ShapeTracker, GivesTheOutlineItWasMadeFrom) {
  ShapeTracker fan;
  std::vector<Point> corners;
  for (const Triangle& t : fan_of(kF)) {
    const OutlineStep step = fan.add(t).fan;
    for (std::size_t i = 0; i < step.count; ++i) corners.push_back(step.corner(t, i));
  }
  ASSERT_EQ(corners.size(), kF.size());
  for (std::size_t i = 0; i < kF.size(); ++i) EXPECT_EQ(corners[i], (Point{kF[i][0], kF[i][1], 0}));

  ShapeTracker walls;
  corners.clear();
  for (const Triangle& t : walls_of(kLRoom, 2)) {
    const OutlineStep step = walls.add(t).walls;
    for (std::size_t i = 0; i < step.count; ++i) corners.push_back(step.corner(t, i));
  }
  ASSERT_EQ(corners.size(), kLRoom.size());
  for (std::size_t i = 0; i < kLRoom.size(); ++i) {
    EXPECT_EQ(corners[i], (Point{kLRoom[i][0], kLRoom[i][1], 0}));
  }
}

}  // namespace
}  // namespace trivert
