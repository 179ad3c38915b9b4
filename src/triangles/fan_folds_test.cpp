#include "triangles/fan_folds.h"

#include <gtest/gtest.h>

#include <vector>

namespace trivert {
namespace {

using Point = FanFolds::Point;

class Kept : public WarningSink {
 public:
  void warn(Warning warning) override { said.push_back(std::move(warning)); }
  std::vector<Warning> said;
};

// Runs a fan over the corners, the k-th corner standing in record k + 8.
std::vector<Warning> judged(const std::vector<Point>& corners) {
  FanFolds folds;
  for (std::size_t k = 2; k < corners.size(); ++k) {
    folds.add(corners[0], corners[k - 1], corners[k], {k + 8, 1});
  }
  Kept kept;
  folds.finish(kept);
  return kept.said;
}

TEST(FanFolds, AConvexFanSaysNothingInAnyPlane) {
  EXPECT_TRUE(judged({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {1, 5, 0}, {-1, 2, 0}}).empty());
  // A wall in XZ and a slanted plane: judged along their own normals.
  EXPECT_TRUE(judged({{0, 7, 0}, {4, 7, 0}, {4, 7, 3}, {1, 7, 5}}).empty());
  EXPECT_TRUE(judged({{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {0, 1, 1}}).empty());
}

TEST(FanFolds, TheLargestFoldIsNamedWithTheCount) {
  // From (0, 0): (4, 4) -> (3, 1) turns back by 4, (3, 1) -> (3.5, 0.5) by 1.
  const std::vector<Warning> said =
      judged({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {3, 1, 0}, {3.5, 0.5, 0}, {0, 4, 0}});
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].kind, WarningKind::kFanFolds);
  EXPECT_EQ(said[0].place.line, 11u);
  EXPECT_EQ(said[0].detail, "2");
}

// A turn decided in floating point would come out wrong here: the three
// corners are off one line by far less than the rounding of the products.
TEST(FanFolds, NearlyCollinearTurnsAreDecidedExactly) {
  const double tiny = 0x1p-50;
  const std::vector<Warning> said =
      judged({{0, 0, 0}, {1e6, 1e6, 0}, {2e6, 2e6 - tiny * 2e6, 0}, {0, 1e6, 0}});
  // (1e6, 1e6) -> (2e6, 2e6 - e) turns clockwise, the rest counterclockwise.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].kind, WarningKind::kFanSlivers);
  // Exactly collinear corners and repeated ones turn no way at all.
  EXPECT_TRUE(judged({{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {3, 3, 0}, {0, 2, 0}}).empty());
}

TEST(FanFolds, BelowAMillionthOfTheAreaIsASliverEvenWhenItComesFirst) {
  // The first triangle with area turns back by 5e-7, in a fan of about 5e5.
  std::vector<Point> corners{{0, 0, 0}, {1, 0, 0}, {2, -1e-6, 0}, {1000, 2000, 0}, {0, 1000, 0}};
  std::vector<Warning> said = judged(corners);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].kind, WarningKind::kFanSlivers);
  EXPECT_EQ(said[0].place.line, 0u);
  EXPECT_EQ(said[0].detail, "1");
  // An area of 0.75 is more than a millionth of it: a fold.
  corners[2] = {2, -1.5, 0};
  said = judged(corners);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].kind, WarningKind::kFanFolds);
  EXPECT_EQ(said[0].place.line, 10u);
}

}  // namespace
}  // namespace trivert
