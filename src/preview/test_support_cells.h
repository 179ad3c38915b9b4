#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "preview/pixel_cover.h"

// For tests: which cells a triangle touches, worked out row by row in the
// plainest way, as the reference the drawing's skips are judged against.
namespace trivert::cell_reference {

using Corners = std::array<PixelPoint, 3>;

// The least and the largest X of the triangle within rows r to r + 1, from
// its corners inside that slab and its edges' crossings of the slab's two
// lines; false when it does not reach the slab.
inline bool reach_in_row(const Corners& t, double r, double& left, double& right) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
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

}  // namespace trivert::cell_reference
