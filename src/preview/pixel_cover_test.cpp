#include "preview/pixel_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "preview/depth_raster.h"

namespace trivert {
namespace {

constexpr std::size_t kWidth = 460;
constexpr std::size_t kHeight = 340;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

using Corners = std::array<PixelPoint, 3>;

// The least and the largest X of the triangle within rows r to r + 1, from
// its corners inside that slab and its edges' crossings of the slab's two
// lines; false when it does not reach the slab.
bool reach_in_row(const Corners& t, double r, double& left, double& right) {
  left = kInfinity;
  right = -kInfinity;
  for (std::size_t i = 0; i < 3; ++i) {
    const PixelPoint p = t[i];
    const PixelPoint q = t[(i + 1) % 3];
    if (p.y >= r && p.y <= r + 1) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
    }
    for (const double line : {r, r + 1}) {
      if ((p.y - line) * (q.y - line) < 0) {
        const double x = p.x + (q.x - p.x) * (line - p.y) / (q.y - p.y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return left <= right;
}

// Calls visit(column, row) for every cell the triangle touches, cell by cell.
template <typename Visit>
void every_cell(const Corners& t, Visit visit) {
  for (std::size_t row = 0; row < kHeight; ++row) {
    double left = 0;
    double right = 0;
    if (!reach_in_row(t, static_cast<double>(row), left, right)) continue;
    const double from = std::max(0.0, std::floor(left));
    const double to = std::min(static_cast<double>(kWidth) - 1, std::floor(right));
    if (from > to) continue;
    for (auto column = static_cast<std::size_t>(from); column <= static_cast<std::size_t>(to);
         ++column) {
      visit(column, row);
    }
  }
}

// Large triangles that overlap each other many times over, a few reaching
// past the grid, a few slivers, and small ones where the grid is settled.
std::vector<Corners> overlapping_triangles(std::size_t count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(-40, kWidth + 40);
  std::uniform_real_distribution<double> y(-40, kHeight + 40);
  std::uniform_real_distribution<double> near(-6, 6);
  std::vector<Corners> triangles;
  for (std::size_t i = 0; i < count; ++i) {
    Corners t{{{x(random), y(random)}, {x(random), y(random)}, {x(random), y(random)}}};
    if (i % 5 == 0) t[2] = {t[0].x + near(random), t[0].y + near(random)};
    if (i % 7 == 0) t[1] = {t[0].x + near(random), t[0].y + near(random)};
    triangles.push_back(t);
  }
  return triangles;
}

TEST(PixelCodes, MarksWhatDrawingEveryCellMarks) {
  PixelCodes codes(kWidth, kHeight, 0, 0);
  std::vector<std::uint8_t> expected(kWidth * kHeight, 0);
  std::mt19937 random(3);
  for (const Corners& t : overlapping_triangles(3000)) {
    const auto bit = static_cast<std::uint8_t>(1U << (random() % 3));
    codes.mark(t[0], t[1], t[2], bit);
    every_cell(
        t, [&](std::size_t column, std::size_t row) { expected[row * kWidth + column] |= bit; });
  }
  std::size_t wrong = 0;
  for (std::size_t row = 0; row < kHeight; ++row) {
    for (std::size_t column = 0; column < kWidth; ++column) {
      wrong += codes.at(column, row) != expected[row * kWidth + column] ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0U);
}

// Faces of one depth each (from a few, so that many tie and the later must
// win) over a grid whose level rises down the rows: the passing over of
// hidden faces must leave every cell as drawing every cell leaves it.
TEST(DepthRaster, KeepsWhatDrawingEveryCellKeeps) {
  const double step = 1.0 / 64;
  DepthRaster raster(kWidth, kHeight, 0, 0, step);
  std::vector<double> kept(kWidth * kHeight, -kInfinity);
  std::vector<std::uint8_t> expected(kWidth * kHeight, 0);
  std::mt19937 random(5);
  const std::vector<Corners> triangles = overlapping_triangles(4000);
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const Corners& t = triangles[i];
    // Near the level at the face's middle, a little above or below it.
    const double middle = (t[0].y + t[1].y + t[2].y) / 3;
    const double depth = std::round(step * middle * 4) / 4 + static_cast<double>(random() % 5) / 4;
    const auto colour = static_cast<std::uint8_t>(1 + i % 16);
    raster.draw({{{t[0], depth}, {t[1], depth}, {t[2], depth}}}, colour);
    every_cell(t, [&](std::size_t column, std::size_t row) {
      if (depth >= kept[row * kWidth + column]) {
        kept[row * kWidth + column] = depth;
        expected[row * kWidth + column] = colour;
      }
    });
  }
  std::size_t wrong = 0;
  for (std::size_t row = 0; row < kHeight; ++row) {
    for (std::size_t column = 0; column < kWidth; ++column) {
      wrong += raster.colours().at(column, row) != expected[row * kWidth + column] ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0U);
}

}  // namespace
}  // namespace trivert
