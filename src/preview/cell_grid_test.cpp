#include "preview/cell_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace trivert {
namespace {

constexpr std::size_t kSide = 64;

// How many of the triangles cover each cell of a kSide-square grid.
std::vector<int> coverage(const std::vector<std::array<PixelPoint, 3>>& triangles) {
  std::vector<int> counts(kSide * kSide, 0);
  for (const auto& corners : triangles) {
    const CellTriangle cells(corners[0], corners[1], corners[2]);
    cells.each_run(kSide, kSide, [&](std::size_t row, std::size_t from, std::size_t to) {
      for (std::size_t column = from; column <= to; ++column) ++counts[row * kSide + column];
    });
  }
  return counts;
}

// A polygon's fan around an inner point, its corners at awkward places and
// on cell centres, the fan turned both ways: every cell whose centre lies
// strictly inside the polygon is covered exactly once, every other cell
// not at all; a centre on the outline is the polygon's or not, never twice.
TEST(CellTriangle, TrianglesThatMeetCoverEveryCellOnce) {
  // A square from 10.5 to 50.5 (its sides through cell centres) with corners
  // on every side.
  std::vector<PixelPoint> ring;
  ring.reserve(16);
  for (int i = 0; i < 4; ++i) ring.push_back({10.5 + 10 * i, 10.5});
  for (int i = 0; i < 4; ++i) ring.push_back({50.5, 10.5 + 10 * i + (i == 2 ? 0.25 : 0)});
  for (int i = 0; i < 4; ++i) ring.push_back({50.5 - 10 * i, 50.5});
  for (int i = 0; i < 4; ++i) ring.push_back({10.5, 50.5 - 10 * i});
  for (const PixelPoint middle : {PixelPoint{30.5, 30.5}, PixelPoint{27.3, 33.9}}) {
    for (const bool turned : {false, true}) {
      std::vector<std::array<PixelPoint, 3>> fan;
      for (std::size_t i = 0; i < ring.size(); ++i) {
        const PixelPoint a = ring[i];
        const PixelPoint b = ring[(i + 1) % ring.size()];
        fan.push_back(turned ? std::array<PixelPoint, 3>{middle, b, a}
                             : std::array<PixelPoint, 3>{middle, a, b});
      }
      const std::vector<int> counts = coverage(fan);
      for (std::size_t row = 0; row < kSide; ++row) {
        for (std::size_t column = 0; column < kSide; ++column) {
          const double x = static_cast<double>(column) + 0.5;
          const double y = static_cast<double>(row) + 0.5;
          const int count = counts[row * kSide + column];
          if (x > 10.5 && x < 50.5 && y > 10.5 && y < 50.5) {
            ASSERT_EQ(count, 1) << column << "," << row;
          } else if (x < 10.5 || x > 50.5 || y < 10.5 || y > 50.5) {
            ASSERT_EQ(count, 0) << column << "," << row;
          } else {
            ASSERT_LE(count, 1) << column << "," << row;
          }
        }
      }
    }
  }
}

// A sliver thinner than a cell covers exactly the centres it passes over
// (those of the first row, from x 0.5 to 63.5), and a triangle with no
// area, or one wholly outside, none.
TEST(CellTriangle, ThinAndFlatTriangles) {
  const std::vector<int> sliver = coverage({{{{0.1, 0.5}, {63.9, 0.4}, {63.9, 0.6}}}});
  for (std::size_t cell = 0; cell < sliver.size(); ++cell) {
    EXPECT_EQ(sliver[cell], cell < kSide ? 1 : 0) << cell;
  }
  EXPECT_EQ(CellTriangle({1, 1}, {5, 5}, {9, 9}).turn(), 0);
  const std::vector<int> outside = coverage({{{{-30, -30}, {-10, -30}, {-10, -10}}}});
  for (int count : outside) EXPECT_EQ(count, 0);
  EXPECT_EQ(CellTriangle({0, 0}, {10, 0}, {0, 10}).turn(), -1);  // clockwise on the screen
}

}  // namespace
}  // namespace trivert
