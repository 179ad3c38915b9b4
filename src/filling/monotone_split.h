#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "filling/plane_point.h"
#include "filling/ring_links.h"

namespace trivert {

// Two edges (by their first corner: edge i runs from i to next[i]) that
// cross, overlap or touch where they should not.
struct EdgeConflict {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
};

// What one sweep over the rings finds.
//   - diagonals: corner pairs that cut the region into pieces monotone in
//     the sweep order (sweep_before), none crossing another or an edge when
//     the rings are simple and apart;
//   - region_left[i]: whether the region (even-odd: inside an odd number of
//     rings) lies to the left of edge i walked from i to next[i]. The sweep
//     takes it from the parity of the edges to the edge's left, so the rings'
//     order and turning directions do not matter;
//   - rank[i]: the place of corner i in the sweep order (sweep_order);
//   - conflict: the first pair of edges found to cross or touch (two
//     consecutive edges of a ring only share their corner unless they fold
//     back over each other; two corners at one point touch). The sweep finds
//     one whenever any exists. With a conflict the other results are still
//     whole and bounded, but describe no exact decomposition.
struct MonotoneSplit {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> diagonals;
  std::vector<bool> region_left;
  std::vector<std::uint32_t> rank;
  std::optional<EdgeConflict> conflict;
};

// The corners in the sweep order; equal points in corner order.
std::vector<std::uint32_t> sweep_order(const std::vector<PlanePoint>& points);

// Runs the sweep in O(n log n) time; every decision is an exact turn or an
// exact comparison of values. Raises only std::bad_alloc.
MonotoneSplit split_monotone(const std::vector<PlanePoint>& points, const RingLinks& links);

}  // namespace trivert
