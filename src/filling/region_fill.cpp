#include "filling/region_fill.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "filling/corner_turns.h"
#include "filling/exact_crossing.h"
#include "filling/exact_predicates.h"
#include "filling/monotone_pieces.h"
#include "filling/monotone_split.h"
#include "filling/monotone_triangulation.h"
#include "filling/ring_links.h"

namespace trivert {
namespace {

// The work the filling may spend on sweeps that find crossings before it
// gives up, in segments swept: each sweep costs as much as the filling of
// rings apart, and cuts a segment at one crossing at most.
constexpr std::size_t kMostSweptSegments = std::size_t{1} << 25;

// Whether the first ring that turns at all turns counterclockwise; the
// lowest corner of a ring is a corner where it turns unless it folds back.
bool first_ring_counterclockwise(const PlaneRings& rings, const RingLinks& links,
                                 const CornerTurns& corners,
                                 const std::vector<std::uint32_t>& rank) {
  std::uint32_t start = 0;
  for (const std::uint32_t end : rings.ring_ends) {
    std::uint32_t lowest = start;
    for (std::uint32_t i = start; i < end; ++i) {
      if (rank[i] < rank[lowest]) lowest = i;
    }
    const std::uint32_t previous = lowest == start ? end - 1 : lowest - 1;
    const int turn = corners.turn(previous, lowest, links.next[lowest]);
    if (turn != 0) return turn > 0;
    start = end;
  }
  return true;
}

// The corner that stands for each point: the first corner at it.
std::vector<std::uint32_t> standing_corners(const CornerTurns& corners,
                                            const std::vector<std::uint32_t>& order) {
  std::vector<std::uint32_t> standing(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const bool same = i > 0 && corners.same(order[i - 1], order[i]);
    standing[order[i]] = same ? standing[order[i - 1]] : order[i];
  }
  return standing;
}

// The rings as segments between corners, cut where they cross; each
// segment knows the ring edge it lies on (by that edge's first corner).
class Arrangement {
 public:
  // Takes the rings' points and written values over.
  Arrangement(PlaneRings& rings, const RingLinks& links);

  // The sweep over the segments, with the corners at one point taken as one.
  MonotoneSplit sweep();
  // Cuts both segments at a made corner where they cross.
  void split(SegmentCrossing crossing);

  const std::vector<PlanePoint>& points() const { return points_; }
  CornerTurns corners() const { return {points_, written_}; }
  std::uint32_t ring_edge(std::uint32_t segment) const { return ring_edge_[segment]; }
  std::size_t segment_count() const { return segments_.size(); }

 private:
  std::vector<PlanePoint> points_;
  std::vector<WrittenPoint> written_;
  std::vector<Segment> segments_;
  std::vector<std::uint32_t> ring_edge_;
  const RingLinks& links_;
};

Arrangement::Arrangement(PlaneRings& rings, const RingLinks& links)
    : points_(std::move(rings.points)), written_(std::move(rings.written)), links_(links) {
  const auto count = static_cast<std::uint32_t>(points_.size());
  segments_.reserve(count);
  ring_edge_.reserve(count);
  for (std::uint32_t c = 0; c < count; ++c) {
    segments_.push_back({c, links.next[c]});
    ring_edge_.push_back(c);
  }
}

MonotoneSplit Arrangement::sweep() {
  const CornerTurns corners(points_, written_);
  // A corner standing for its point stands for it still when corners are
  // made (they come later), so the segments keep the corners standing.
  std::vector<std::uint32_t> order = sweep_order(corners);
  {
    const std::vector<std::uint32_t> standing = standing_corners(corners, order);
    for (Segment& s : segments_) s = {standing[s.from], standing[s.to]};
  }
  return split_monotone(corners, segments_, std::move(order));
}

void Arrangement::split(SegmentCrossing crossing) {
  const auto written = [this](std::uint32_t corner) {
    if (!written_.empty()) return written_[corner];
    return WrittenPoint{written_double(points_[corner].x), written_double(points_[corner].y)};
  };
  const auto side = [&](std::uint32_t s) {
    const Segment piece = segments_[s];
    const std::uint32_t edge = ring_edge_[s];
    return CrossingSide{{points_[piece.from], points_[piece.to]},
                        {written(piece.from), written(piece.to)},
                        {written(edge), written(links_.next[edge])}};
  };
  const auto made = static_cast<std::uint32_t>(points_.size());
  points_.push_back(crossing_corner(side(crossing.first), side(crossing.second)));
  if (!written_.empty()) {
    written_.push_back({written_double(points_.back().x), written_double(points_.back().y)});
  }
  for (const std::uint32_t s : {crossing.first, crossing.second}) {
    const Segment whole = segments_[s];
    segments_[s].to = made;
    segments_.push_back({made, whole.to});
    ring_edge_.push_back(ring_edge_[s]);
  }
}

RingCrossing crossing_records(const PlaneRings& rings, const RingLinks& links,
                              const Arrangement& arrangement, SegmentCrossing crossing) {
  const auto records = [&](std::uint32_t segment) {
    const std::uint32_t edge = arrangement.ring_edge(segment);
    return std::array<std::uint64_t, 2>{rings.records[edge], rings.records[links.next[edge]]};
  };
  return {records(crossing.first), records(crossing.second)};
}

// A made corner in space: its depth as far along the ring edge from a to b
// as the point is, measured on the axis along which the edge runs farther.
MadeCorner made_corner(const PlaneRings& rings, const Arrangement& arrangement, std::uint32_t a,
                       std::uint32_t b) {
  const PlanePoint point = arrangement.points().back();
  const PlanePoint p = arrangement.points()[a];
  const PlanePoint q = arrangement.points()[b];
  // Halves, so that no difference overflows.
  const auto half_run = [](double from, double to) { return to / 2 - from / 2; };
  const bool along_x = std::fabs(half_run(p.x, q.x)) >= std::fabs(half_run(p.y, q.y));
  const double run = along_x ? half_run(p.x, q.x) : half_run(p.y, q.y);
  const double part = along_x ? half_run(p.x, point.x) : half_run(p.y, point.y);
  const double t = run == 0 ? 0 : std::clamp(part / run, 0.0, 1.0);
  const double from = rings.depth(a);
  const double to = rings.depth(b);
  // Twice a step of more than half the largest double overflows: then it is
  // taken twice. Either way the depth stays between the edge's ends.
  const double step = t * half_run(from, to);
  const double along = std::fabs(step) <= std::numeric_limits<double>::max() / 2
                           ? from + 2 * step
                           : (from + step) + step;
  const double depth = std::clamp(along, std::min(from, to), std::max(from, to));
  std::array<double, 3> position{};
  position[static_cast<std::size_t>(rings.dropped)] = depth;
  position[static_cast<std::size_t>((rings.dropped + 1) % 3)] = point.x;
  position[static_cast<std::size_t>((rings.dropped + 2) % 3)] = point.y;
  return {point, position};
}

// The sweep over the rings, cut at the crossings it finds until it finds
// none; a segment is cut at one crossing a sweep.
MonotoneSplit sweep_apart(const PlaneRings& rings, const RingLinks& links, Arrangement& arrangement,
                          RegionFill& result) {
  MonotoneSplit split = arrangement.sweep();
  for (std::size_t swept = arrangement.segment_count(); !split.crossings.empty();
       swept += arrangement.segment_count()) {
    if (!result.crossing) {
      result.crossing = crossing_records(rings, links, arrangement, split.crossings.front());
    }
    if (swept > kMostSweptSegments) {
      result.unsplit = true;
      return {};
    }
    std::vector<bool> cut(arrangement.segment_count(), false);
    for (const SegmentCrossing crossing : split.crossings) {
      if (cut[crossing.first] || cut[crossing.second]) continue;
      cut[crossing.first] = cut[crossing.second] = true;
      const std::uint32_t edge = arrangement.ring_edge(crossing.first);
      arrangement.split(crossing);
      result.made.push_back(made_corner(rings, arrangement, edge, links.next[edge]));
    }
    split = arrangement.sweep();
  }
  return split;
}

// The boundary's stretches ring edge after ring edge, each edge's along it
// from its first corner, so that rings that lie apart give their stretches
// in their own order.
std::vector<std::uint32_t> boundary_in_ring_order(const MonotoneSplit& split,
                                                  const Arrangement& arrangement,
                                                  const RingLinks& links) {
  const auto edge_of = [&](std::uint32_t b) {
    return arrangement.ring_edge(split.boundary_sources[b]);
  };
  // By ring edge first, counted out into place: an edge mostly holds one
  // stretch or none.
  const auto count = static_cast<std::uint32_t>(split.boundary.size());
  std::vector<std::uint32_t> starts(links.next.size() + 1, 0);
  for (std::uint32_t b = 0; b < count; ++b) ++starts[edge_of(b) + 1];
  for (std::size_t e = 1; e < starts.size(); ++e) starts[e] += starts[e - 1];
  std::vector<std::uint32_t> order(count);
  for (std::uint32_t b = 0; b < count; ++b) order[starts[edge_of(b)]++] = b;
  // Along an edge, the stretch whose nearer corner comes first that way.
  const auto nearer = [&](std::uint32_t b, bool up) {
    const auto [from, to] = split.boundary[b];
    return up == (split.rank[from] < split.rank[to]) ? split.rank[from] : split.rank[to];
  };
  for (std::uint32_t first = 0; first < count;) {
    const std::uint32_t edge = edge_of(order[first]);
    std::uint32_t last = first + 1;
    while (last < count && edge_of(order[last]) == edge) ++last;
    if (last - first > 1) {
      const bool up = split.rank[edge] < split.rank[links.next[edge]];
      std::sort(order.begin() + first, order.begin() + last, [&](std::uint32_t a, std::uint32_t b) {
        return up ? nearer(a, up) < nearer(b, up) : nearer(a, up) > nearer(b, up);
      });
    }
    first = last;
  }
  return order;
}

}  // namespace

RegionFill fill_region(PlaneRings rings, Turning turning) {
  RegionFill result;
  const RingLinks links(rings.ring_ends);
  Arrangement arrangement(rings, links);
  const MonotoneSplit split = sweep_apart(rings, links, arrangement, result);
  if (result.unsplit) return result;
  const CornerTurns corners = arrangement.corners();
  std::vector<CornerTriangle> triangles;
  MonotoneTriangulator triangulator(corners, split.rank);
  for_each_piece(corners, split, [&](const std::vector<std::uint32_t>& piece) {
    triangulator.fill(piece, triangles);
  });
  const bool flip = turning == Turning::kAsFirstRing &&
                    !first_ring_counterclockwise(rings, links, corners, split.rank);
  const auto corner_count = static_cast<std::uint32_t>(rings.indices.size());
  const auto place = [&](std::uint32_t c) {
    return c < corner_count ? rings.indices[c] : rings.vertex_count + (c - corner_count);
  };
  // Into the input's places where they stand: the triangles are the largest
  // part of what the filling holds.
  for (CornerTriangle& t : triangles) {
    t = {place(t[0]), place(t[1]), place(t[2])};
    if (flip) std::swap(t[1], t[2]);
  }
  result.triangles = std::move(triangles);
  result.boundary.reserve(split.boundary.size());
  for (const std::uint32_t b : boundary_in_ring_order(split, arrangement, links)) {
    const auto [from, to] = split.boundary[b];
    result.boundary.push_back(flip ? std::array{place(to), place(from)}
                                   : std::array{place(from), place(to)});
  }
  return result;
}

}  // namespace trivert
