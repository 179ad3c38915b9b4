#include "preview/depth_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "preview/test_support_cells.h"

namespace trivert {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

using cell_reference::Corners;
using cell_reference::reach_in_row;

struct FanCase {
  std::size_t width;
  std::size_t height;
  double level_step;
  PixelPoint shared;  // the corner every face has
  std::size_t parts;  // the raster drawn in so many parts as well
};

class DepthRasterFan : public testing::TestWithParam<FanCase> {};

// A fan of faces around one shared corner, all at the same depth there and
// each tilted its own way (by a few exact slopes, either sign), as the faces
// of a filled outline are: near the shared corner every face comes close to
// the kept depths, and many tie there, so that the later must win. The grid
// is no whole number of blocks wide or high. Every cell must end as drawing
// every cell leaves it, in the one raster and in its parts taken together
// (more parts than block rows leave some with none).
TEST_P(DepthRasterFan, KeepsWhatDrawingEveryCellKeeps) {
  const FanCase& fan = GetParam();
  DepthRaster raster(fan.width, fan.height, 0, 0, fan.level_step);
  std::vector<DepthRaster> parts;
  for (std::size_t part = 0; part < fan.parts; ++part) {
    parts.emplace_back(fan.width, fan.height, 0, 0, fan.level_step, part, fan.parts);
  }
  std::vector<double> kept(fan.width * fan.height, -kInfinity);
  std::vector<std::uint8_t> expected(fan.width * fan.height, 0);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> x(-10, static_cast<double>(fan.width) + 10);
  std::uniform_real_distribution<double> y(-10, static_cast<double>(fan.height) + 10);
  constexpr std::array<double, 5> kSlopes{0, 1.0 / 256, 1.0 / 64, 1.0 / 16, 1.0 / 4};
  PixelPoint previous{x(random), y(random)};
  for (std::size_t i = 0; i < 3000; ++i) {
    const PixelPoint next{x(random), y(random)};
    const Corners t{{fan.shared, previous, next}};
    previous = next;
    const double across = kSlopes[random() % kSlopes.size()] * (random() % 2 == 0 ? 1 : -1);
    const double down =
        fan.level_step + kSlopes[random() % kSlopes.size()] * (random() % 2 == 0 ? 1 : -1);
    const auto plane = [&](double px, double py) {
      return 1 + fan.level_step * fan.shared.y + across * (px - fan.shared.x) +
             down * (py - fan.shared.y);
    };
    const std::array<double, 3> depths{plane(t[0].x, t[0].y), plane(t[1].x, t[1].y),
                                       plane(t[2].x, t[2].y)};
    const double nearest = std::max({depths[0], depths[1], depths[2]});
    const double farthest = std::min({depths[0], depths[1], depths[2]});
    const auto colour = static_cast<std::uint8_t>(1 + i % 16);
    const std::array<PlacedCorner, 3> placed{
        {{t[0], depths[0]}, {t[1], depths[1]}, {t[2], depths[2]}}};
    raster.draw(placed, colour);
    for (DepthRaster& part : parts) part.draw(placed, colour);
    for (std::size_t row = 0; row < fan.height; ++row) {
      double left = 0;
      double right = 0;
      if (!reach_in_row(t, static_cast<double>(row), left, right)) continue;
      const double from = std::max(0.0, std::floor(left));
      const double to = std::min(static_cast<double>(fan.width) - 1, std::floor(right));
      if (from > to) continue;
      for (auto column = static_cast<std::size_t>(from); column <= static_cast<std::size_t>(to);
           ++column) {
        const double at =
            std::clamp(plane(static_cast<double>(column) + 0.5, static_cast<double>(row) + 0.5),
                       farthest, nearest);
        const auto depth = static_cast<double>(static_cast<float>(at));
        const std::size_t cell = row * fan.width + column;
        if (depth >= kept[cell]) {
          kept[cell] = depth;
          expected[cell] = colour;
        }
      }
    }
  }
  for (std::size_t part = 1; part < parts.size(); ++part) parts[0].take_part(parts[part]);
  std::size_t wrong = 0;
  std::size_t wrong_in_parts = 0;
  for (std::size_t row = 0; row < fan.height; ++row) {
    for (std::size_t column = 0; column < fan.width; ++column) {
      const std::uint8_t wanted = expected[row * fan.width + column];
      wrong += raster.colours().at(column, row) != wanted ? 1 : 0;
      wrong_in_parts += parts[0].colours().at(column, row) != wanted ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0U);
  EXPECT_EQ(wrong_in_parts, 0U);
}

INSTANTIATE_TEST_SUITE_P(Fans, DepthRasterFan,
                         testing::Values(
                             // The shared corner on a cell's corner and inside a cell.
                             FanCase{203, 141, 1.0 / 64, {100, 64}, 2},
                             FanCase{203, 141, 1.0 / 64, {57.3, 90.6}, 3},
                             // No level, and the shared corner on the grid's edge.
                             FanCase{130, 97, 0, {0, 40.5}, 7}));

}  // namespace
}  // namespace trivert
