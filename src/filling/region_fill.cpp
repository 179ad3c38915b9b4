#include "filling/region_fill.h"

#include <utility>

#include "filling/exact_predicates.h"
#include "filling/monotone_pieces.h"
#include "filling/monotone_split.h"
#include "filling/monotone_triangulation.h"

namespace trivert {
namespace {

// Whether the first ring that turns at all turns counterclockwise; the
// lowest corner of a ring is a corner where it turns unless it folds back.
bool first_ring_counterclockwise(const PlaneRings& rings, const RingLinks& links,
                                 const std::vector<std::uint32_t>& rank) {
  std::uint32_t start = 0;
  for (const std::uint32_t end : rings.ring_ends) {
    std::uint32_t lowest = start;
    for (std::uint32_t i = start; i < end; ++i) {
      if (rank[i] < rank[lowest]) lowest = i;
    }
    const int turn = orientation(rings.points[links.previous[lowest]], rings.points[lowest],
                                 rings.points[links.next[lowest]]);
    if (turn != 0) return turn > 0;
    start = end;
  }
  return true;
}

RingCrossing crossing_records(const PlaneRings& rings, const RingLinks& links,
                              EdgeConflict conflict) {
  const auto records = [&](std::uint32_t edge) {
    return std::array<std::uint64_t, 2>{rings.records[edge], rings.records[links.next[edge]]};
  };
  return {records(conflict.first), records(conflict.second)};
}

}  // namespace

RegionFill fill_region(const PlaneRings& rings) {
  RegionFill result;
  const RingLinks links(rings.ring_ends);
  const MonotoneSplit split = split_monotone(rings.points, links);
  if (split.conflict) result.crossing = crossing_records(rings, links, *split.conflict);
  std::vector<CornerTriangle> triangles;
  MonotoneTriangulator triangulator(rings.points, split.rank);
  for_each_piece(rings.points, links, split, [&](const std::vector<std::uint32_t>& piece) {
    triangulator.fill(piece, triangles);
  });
  const bool counterclockwise = first_ring_counterclockwise(rings, links, split.rank);
  // Into the input's places where they stand: the triangles are the largest
  // part of what the filling holds.
  for (CornerTriangle& t : triangles) {
    t = {rings.indices[t[0]], rings.indices[t[1]], rings.indices[t[2]]};
    if (!counterclockwise) std::swap(t[1], t[2]);
  }
  result.triangles = std::move(triangles);
  return result;
}

}  // namespace trivert
