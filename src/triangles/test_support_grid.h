#pragma once

#include <cstdint>
#include <vector>

// For the filling's tests and its fuzz target: outlines drawn on integers, so
// that areas and turns are judged exactly, whatever the filling makes of the
// doubles. Header only; no part of the program.
namespace trivert::testing {

__extension__ using Int128 = __int128;

struct Grid {
  std::int64_t x, y;
  auto operator<=>(const Grid&) const = default;  // NOLINT(modernize-use-nullptr): tidy misreads it
};
using Ring = std::vector<Grid>;

// Twice the signed area of the ring: positive when it turns
// counterclockwise.
inline Int128 twice_area(const Ring& ring) {
  Int128 sum = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Grid a = ring[i];
    const Grid b = ring[(i + 1) % ring.size()];
    sum += Int128{a.x} * b.y - Int128{b.x} * a.y;
  }
  return sum;
}

// 1 when a, b, c turn counterclockwise, -1 clockwise, 0 on one line.
inline int turn(Grid a, Grid b, Grid c) {
  const Int128 d = Int128{b.x - a.x} * (c.y - a.y) - Int128{b.y - a.y} * (c.x - a.x);
  return (d > 0) - (d < 0);
}

}  // namespace trivert::testing
