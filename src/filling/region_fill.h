#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "filling/rings.h"

namespace trivert {

// The records of the corners of two edges that cross, overlap or touch:
// each edge runs from the corner of its first record to that of its second.
struct RingCrossing {
  std::array<std::uint64_t, 2> first;
  std::array<std::uint64_t, 2> second;
};

// The filling of the region the rings enclose (even-odd: every point inside
// an odd number of rings).
//   - triangles: corners as the vertices' places in the input order. When
//     the rings are simple and lie apart, they cover the region exactly once,
//     every corner is a ring corner and every ring corner is used (corners on
//     straight runs included): a piece of n corners gives n - 2 triangles and
//     each hole in it adds 2. None has zero area, and each turns as the first
//     ring that turns at all does, in its order as given.
//   - crossing: the first pair of edges found to cross, overlap or touch. Then
//     no exact filling exists; the triangles are what the sweep still made
//     of the rings, each of nonzero area and turning as above.
struct RegionFill {
  std::vector<std::array<std::uint32_t, 3>> triangles;
  std::optional<RingCrossing> crossing;
};

// Time O(n log n) for n corners, every decision exact. Raises only
// std::bad_alloc.
RegionFill fill_region(const PlaneRings& rings);

}  // namespace trivert
