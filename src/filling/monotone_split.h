#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "filling/corner_turns.h"
#include "filling/plane_point.h"

namespace trivert {

// A straight piece of a ring between two corners, which the sweep may cut
// into shorter ones.
struct Segment {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
};

using CornerPair = std::pair<std::uint32_t, std::uint32_t>;

// Two segments (by their places in the list given) whose insides cross at
// one point that is neither's end.
struct SegmentCrossing {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
};

// What one sweep over the segments finds.
//   - boundary: the stretches of the region's boundary, each walked with the
//     region on its left, and in boundary_sources the segment each lies on. The region is the
//     even-odd one: a point is inside when a ray from it meets the segments an odd number of times.
//     A corner on another segment cuts it there; stretches met by several segments count their
//     number, so an even number bounds nothing;
//   - diagonals: corner pairs that cut the region into pieces monotone in
//     the sweep order, crossing no boundary and no other;
//   - rank[i]: the place of corner i in the sweep order (sweep_order);
//   - crossings: pairs of segments that cross, found before the sweep
//     passed their crossing; when there are any, there may be more than
//     were found, and boundary and diagonals are empty: no exact
//     decomposition exists without new corners.
struct MonotoneSplit {
  std::vector<CornerPair> boundary;
  std::vector<std::uint32_t> boundary_sources;
  std::vector<CornerPair> diagonals;
  std::vector<std::uint32_t> rank;
  std::vector<SegmentCrossing> crossings;
};

// The corners in the sweep order (CornerTurns::before); equal points in
// corner order.
std::vector<std::uint32_t> sweep_order(const CornerTurns& corners);

// Runs the sweep over `segments`, whose ends are corners of `corners`, each
// point given by one corner only (the others at it unused); `order` is
// sweep_order(corners). In
// O((n + k) log n) time for n segments and k cuts. Every decision is an
// exact turn (CornerTurns) or an exact comparison of values. Raises only
// std::bad_alloc.
MonotoneSplit split_monotone(const CornerTurns& corners, const std::vector<Segment>& segments,
                             std::vector<std::uint32_t> order);

}  // namespace trivert
