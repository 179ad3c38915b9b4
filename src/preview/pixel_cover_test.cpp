#include "preview/pixel_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "preview/depth_raster.h"
#include "preview/test_support_cells.h"

namespace trivert {
namespace {

constexpr std::size_t kWidth = 460;
constexpr std::size_t kHeight = 340;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

using cell_reference::Corners;
using cell_reference::reach_in_row;

// Calls visit(column, row) for every cell the triangle touches, cell by cell.
template <typename Visit>
void every_cell(const Corners& t, Visit visit, std::size_t width = kWidth,
                std::size_t height = kHeight) {
  for (std::size_t row = 0; row < height; ++row) {
    double left = 0;
    double right = 0;
    if (!reach_in_row(t, static_cast<double>(row), left, right)) continue;
    const double from = std::max(0.0, std::floor(left));
    const double to = std::min(static_cast<double>(width) - 1, std::floor(right));
    if (from > to) continue;
    for (auto column = static_cast<std::size_t>(from); column <= static_cast<std::size_t>(to);
         ++column) {
      visit(column, row);
    }
  }
}

// Large triangles that overlap each other many times over, with corners
// from `low` to `high` (some reaching past the grid when these do), a few
// slivers, and small ones where the grid is settled.
std::vector<Corners> overlapping_triangles(std::size_t count, PixelPoint low = {-40, -40},
                                           PixelPoint high = {kWidth + 40, kHeight + 40}) {
  std::mt19937 random(7);
  // Past the rectangle a little, so that many corners lie on its edges.
  std::uniform_real_distribution<double> x(low.x - 20, high.x + 20);
  std::uniform_real_distribution<double> y(low.y - 20, high.y + 20);
  std::uniform_real_distribution<double> near(-6, 6);
  const auto corner = [&](double cx, double cy) -> PixelPoint {
    return {std::clamp(cx, low.x, high.x), std::clamp(cy, low.y, high.y)};
  };
  std::vector<Corners> triangles;
  for (std::size_t i = 0; i < count; ++i) {
    Corners t{
        {corner(x(random), y(random)), corner(x(random), y(random)), corner(x(random), y(random))}};
    if (i % 5 == 0) t[2] = corner(t[0].x + near(random), t[0].y + near(random));
    if (i % 7 == 0) t[1] = corner(t[0].x + near(random), t[0].y + near(random));
    triangles.push_back(t);
  }
  return triangles;
}

// The rectangle a view keeps its triangles to, when it does: cells beyond
// it must count as full, and a triangle past it must end that.
struct KeepCase {
  bool keeps;
  PixelPoint low;
  PixelPoint high;
};

class PixelCodesMarking : public testing::TestWithParam<KeepCase> {};

TEST_P(PixelCodesMarking, MarksWhatDrawingEveryCellMarks) {
  const KeepCase& keep = GetParam();
  // The grid stands away from the picture's corner, as a view's does.
  const PixelPoint corner{80, 50};
  PixelCodes codes(kWidth, kHeight, corner.x, corner.y);
  if (keep.keeps) {
    codes.keep_within({keep.low.x + corner.x, keep.low.y + corner.y},
                      {keep.high.x + corner.x, keep.high.y + corner.y});
  }
  std::vector<std::uint8_t> expected(kWidth * kHeight, 0);
  std::mt19937 random(3);
  std::vector<Corners> triangles = overlapping_triangles(3000, keep.low, keep.high);
  // Last, triangles across the whole grid, past any rectangle kept to.
  for (const Corners& t : overlapping_triangles(40)) triangles.push_back(t);
  for (const Corners& t : triangles) {
    const auto bit = static_cast<std::uint8_t>(1U << (random() % 3));
    const auto shifted = [&](PixelPoint p) { return PixelPoint{p.x + corner.x, p.y + corner.y}; };
    codes.mark(shifted(t[0]), shifted(t[1]), shifted(t[2]), bit);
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

INSTANTIATE_TEST_SUITE_P(Rectangles, PixelCodesMarking,
                         testing::Values(KeepCase{false, {-40, -40}, {kWidth + 40, kHeight + 40}},
                                         // Edges between cells and across tiles, and on cell edges.
                                         KeepCase{true, {60.3, 3.6}, {401.7, 300.2}},
                                         KeepCase{true, {64, 0}, {400, 340}},
                                         // Reaching past the grid on every side.
                                         KeepCase{true, {-20.5, -9}, {kWidth + 7.5, kHeight + 3}}));

// Walls seen from above and from the front: lines and slivers across the
// grid, their ends on the corners and edges of cells, after large triangles
// have filled most of it. Each has a fresh bit now and then.
std::vector<Corners> thin_triangles(std::size_t count, std::size_t width, std::size_t height) {
  std::mt19937 random(13);
  const auto place = [&](std::size_t size) {
    const auto whole = static_cast<double>(random() % (size + 1));
    return whole + static_cast<double>(random() % 4) / 4;
  };
  std::vector<Corners> triangles = overlapping_triangles(
      count / 4, {0, 0}, {static_cast<double>(width), static_cast<double>(height)});
  for (std::size_t i = 0; i < count; ++i) {
    const PixelPoint p{place(width), place(height)};
    const PixelPoint q{place(width), place(height)};
    const double up = static_cast<double>(random() % 3) / 2;
    triangles.push_back(i % 2 == 0 ? Corners{{p, q, p}} : Corners{{p, q, {p.x, p.y + up}}});
  }
  return triangles;
}

// A grid of other shape: a few cells, taller than 64 bands, wider than any
// grid is kept (cut at kWidestGrid), its width no whole number of tiles.
struct GridCase {
  std::size_t width;
  std::size_t height;
};

class PixelCodesGrids : public testing::TestWithParam<GridCase> {};

TEST_P(PixelCodesGrids, MarkWhatDrawingEveryCellMarks) {
  const GridCase& grid = GetParam();
  const std::size_t width = std::min(grid.width, kWidestGrid);
  PixelCodes codes(grid.width, grid.height, 0, 0);
  std::vector<std::uint8_t> expected(width * grid.height, 0);
  std::mt19937 random(17);
  for (const Corners& t : thin_triangles(2500, grid.width, grid.height)) {
    const auto bit = static_cast<std::uint8_t>(random() % 7 == 0 ? 2 : 1);
    codes.mark(t[0], t[1], t[2], bit);
    // A cell's row holds its upper edge, not its lower one: a corner on a
    // row's lower edge lies in the next row.
    const double top = std::floor(std::min({t[0].y, t[1].y, t[2].y}));
    every_cell(
        t,
        [&](std::size_t column, std::size_t row) {
          if (static_cast<double>(row) >= top) expected[row * width + column] |= bit;
        },
        width, grid.height);
  }
  std::size_t wrong = 0;
  for (std::size_t row = 0; row < grid.height; ++row) {
    for (std::size_t column = 0; column < width; ++column) {
      wrong += codes.at(column, row) != expected[row * width + column] ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0U);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PixelCodesGrids,
                         testing::Values(GridCase{5, 3}, GridCase{kWidth, kHeight},
                                         GridCase{100, 700}, GridCase{600, 90}));

// The quick floor must be std::floor's value on both sides of zero, at and
// next to whole numbers, and past the conversion's range.
TEST(FloorOf, IsTheFloorEverywhere) {
  const double below_one = std::nextafter(1.0, 0.0);
  for (const double x :
       {0.0, -0.0, 0.25, -0.25, 1.0, -1.0, below_one, -below_one, 2.5, -2.5, -3.0, 1e15 + 0.5,
        -1e15 - 0.5, 0x1p52, -0x1p52, 1e300, -1e300, kInfinity, -kInfinity}) {
    EXPECT_EQ(floor_of(x), std::floor(x)) << x;
  }
  EXPECT_TRUE(std::isnan(floor_of(std::nan(""))));
}

// A triangle repeats the last one asked about when every coordinate rounds
// to the same eighth of a pixel (told here by std::round) and the code is
// the same: near halves of an eighth, an eighth apart, where eight times a
// coordinate is too large to hold a fraction, past any number, and no
// number at all.
TEST(RepeatFilter, RepeatsWhereEveryCornerRoundsToTheSameEighth) {
  const double tiny = 1e-12;
  const std::vector<double> places{0,     0.0625,    -0.0625,     3.0625 - tiny,
                                   100.5, -7.3,      0x1p49 + 1,  -0x1p50 - 0.25,
                                   1e300, kInfinity, std::nan("")};
  const std::vector<double> moves{0,
                                  1.0 / 64,
                                  1.0 / 16 - tiny,
                                  1.0 / 16,
                                  1.0 / 16 + tiny,
                                  0.125 - tiny,
                                  0.125,
                                  0.125 + tiny,
                                  -1.0 / 16,
                                  -0.125,
                                  0.5,
                                  1e300};
  const auto eighth = [](double v) { return std::round(v * 8); };
  std::size_t wrong = 0;
  for (const double place : places) {
    for (const double move : moves) {
      for (std::size_t coordinate = 0; coordinate < 6; ++coordinate) {
        std::array<double, 6> first{1.5, 2.25, 7, 9.125, place, -place};
        std::array<double, 6> second = first;
        second[coordinate] += move;
        const auto corners = [](const std::array<double, 6>& v) {
          return Corners{{{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}}};
        };
        bool expected = true;
        bool itself = true;
        for (std::size_t i = 0; i < 6; ++i) {
          expected = expected && eighth(first[i]) == eighth(second[i]);
          itself = itself && eighth(second[i]) == eighth(second[i]);
        }
        RepeatFilter filter;
        const Corners a = corners(first);
        const Corners b = corners(second);
        const bool first_repeats = filter.repeats(a[0], a[1], a[2], 1);
        const bool repeats = filter.repeats(b[0], b[1], b[2], 1);
        // Told apart by the code alone, then remembered.
        const bool other_code = filter.repeats(b[0], b[1], b[2], 2);
        const bool again = filter.repeats(b[0], b[1], b[2], 2);
        wrong += first_repeats || repeats != expected || other_code || again != itself ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(wrong, 0U);
}

// How a face's depth varies across the picture: per pixel to the right and
// down, besides the level.
struct Slope {
  double across;
  double down;
};

class DepthRasterDrawing : public testing::TestWithParam<Slope> {};

// Faces near the level (from a few depths, so that many tie and the later
// must win, and some just off them) over a grid whose level rises down the rows, each on a plane of
// the case's slope or its opposite: the passing over of hidden faces must
// leave every cell as drawing every cell leaves it. A cell keeps its depth
// as a float, which hides how the plane's depth there was rounded.
TEST_P(DepthRasterDrawing, KeepsWhatDrawingEveryCellKeeps) {
  const double step = 1.0 / 64;
  DepthRaster raster(kWidth, kHeight, 0, 0, step);
  std::vector<double> kept(kWidth * kHeight, -kInfinity);
  std::vector<std::uint8_t> expected(kWidth * kHeight, 0);
  std::mt19937 random(5);
  const std::vector<Corners> triangles = overlapping_triangles(4000);
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const Corners& t = triangles[i];
    const double middle = (t[0].y + t[1].y + t[2].y) / 3;
    // Every third face a little off those depths, nearly tied.
    const double off = i % 3 == 0 ? static_cast<double>(random() % 8) / 1024 : 0;
    const double offset =
        std::round(step * middle * 4) / 4 + static_cast<double>(random() % 5) / 4 + off;
    const double sign = i % 2 == 0 ? 1 : -1;
    const double across = sign * GetParam().across;
    const double down = step + sign * GetParam().down;
    const double x0 = std::round(t[0].x);
    const double y0 = std::round(t[0].y);
    const auto plane = [&](double x, double y) {
      return offset + step * y0 + across * (x - x0) + down * (y - y0);
    };
    const std::array<double, 3> depths{plane(t[0].x, t[0].y), plane(t[1].x, t[1].y),
                                       plane(t[2].x, t[2].y)};
    const double nearest = std::max({depths[0], depths[1], depths[2]});
    const double farthest = std::min({depths[0], depths[1], depths[2]});
    const bool flat =
        (t[1].x - t[0].x) * (t[2].y - t[0].y) == (t[1].y - t[0].y) * (t[2].x - t[0].x);
    const double mean = (depths[0] + depths[1] + depths[2]) / 3;
    const auto colour = static_cast<std::uint8_t>(1 + i % 16);
    raster.draw({{{t[0], depths[0]}, {t[1], depths[1]}, {t[2], depths[2]}}}, colour);
    every_cell(t, [&](std::size_t column, std::size_t row) {
      const double at =
          flat
              ? mean
              : std::clamp(plane(static_cast<double>(column) + 0.5, static_cast<double>(row) + 0.5),
                           farthest, nearest);
      const auto depth = static_cast<double>(static_cast<float>(at));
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

INSTANTIATE_TEST_SUITE_P(Slopes, DepthRasterDrawing,
                         testing::Values(Slope{0, 0}, Slope{1.0 / 128, 0}, Slope{0, 1.0 / 32},
                                         Slope{1.0 / 256, -1.0 / 512}, Slope{1.0 / 16, 1.0 / 16}));

}  // namespace
}  // namespace trivert
