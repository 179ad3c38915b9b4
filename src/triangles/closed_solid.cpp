#include "triangles/closed_solid.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filling/exact_predicates.h"
#include "filling/region_fill.h"
#include "filling/ring_links.h"
#include "filling/rings.h"
#include "triangles/held_outline.h"
#include "triangles/top_corner.h"
#include "triangles/vertex_checks.h"

namespace trivert {
namespace {

using Triangle = std::array<std::uint32_t, 3>;

// Every vertex's bottom and top texts, by its place in the input.
struct HeldCorners {
  HeldTexts bottom;
  HeldTexts top;

  Corner bottom_corner(std::uint32_t vertex) const { return {bottom[vertex], 2ULL * vertex}; }
  Corner top_corner(std::uint32_t vertex) const { return {top[vertex], 2ULL * vertex + 1}; }
};

// The filling's triangles in ring corners (PlaneRings order) rather than
// input places, each turned counterclockwise in XY.
std::vector<Triangle> upward_filling(const RegionFill& fill, const PlaneRings& rings) {
  std::vector<std::uint32_t> corner_of(rings.indices.empty() ? 0 : rings.indices.back() + 1);
  for (std::uint32_t c = 0; c < rings.indices.size(); ++c) corner_of[rings.indices[c]] = c;
  std::vector<Triangle> triangles;
  triangles.reserve(fill.triangles.size());
  for (const Triangle& t : fill.triangles) {
    triangles.push_back({corner_of[t[0]], corner_of[t[1]], corner_of[t[2]]});
  }
  // They all turn one way, and none is flat.
  if (!triangles.empty()) {
    const Triangle& t = triangles.front();
    if (orientation(rings.points[t[0]], rings.points[t[1]], rings.points[t[2]]) < 0) {
      for (Triangle& each : triangles) std::swap(each[1], each[2]);
    }
  }
  return triangles;
}

// For each ring, on which side of its edges the region lies, as the filling
// says: +1 to the left (in XY, along the ring's order), -1 to the right, 0
// when no triangle meets the ring (it encloses nothing). An exact filling
// meets every edge of a ring from the same side; rings that cross may not,
// and the ring takes the side most of its edges have.
std::vector<int> region_sides(const std::vector<Triangle>& upward, const PlaneRings& rings,
                              const RingLinks& links) {
  std::vector<std::uint32_t> ring_of(links.next.size());
  std::uint32_t start = 0;
  for (std::uint32_t r = 0; r < rings.ring_ends.size(); ++r) {
    for (std::uint32_t c = start; c < rings.ring_ends[r]; ++c) ring_of[c] = r;
    start = rings.ring_ends[r];
  }
  std::vector<std::int64_t> votes(rings.ring_ends.size(), 0);
  for (const Triangle& t : upward) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t a = t[k];
      const std::uint32_t b = t[(k + 1) % 3];
      if (links.next[a] == b) {
        ++votes[ring_of[a]];  // along the ring: the region on its left
      } else if (links.next[b] == a) {
        --votes[ring_of[b]];  // against it: the region on its right
      }
    }
  }
  std::vector<int> sides;
  sides.reserve(votes.size());
  for (const std::int64_t vote : votes) sides.push_back(vote > 0 ? 1 : vote < 0 ? -1 : 0);
  return sides;
}

// The wall of one ring edge from vertex a to vertex b as the extrusion
// writes it; it faces to the right of a -> b when the offset is positive.
void write_wall(const HeldCorners& corners, std::uint32_t a, std::uint32_t b, TriangleSink& sink) {
  sink.write_triangle(corners.bottom_corner(a), corners.bottom_corner(b), corners.top_corner(a));
  sink.write_triangle(corners.bottom_corner(b), corners.top_corner(b), corners.top_corner(a));
}

void write_walls(const std::vector<int>& sides, bool upward, const PlaneRings& rings,
                 const RingLinks& links, const HeldCorners& corners, TriangleSink& sink) {
  std::uint32_t start = 0;
  for (std::uint32_t r = 0; r < rings.ring_ends.size(); ++r) {
    const std::uint32_t end = rings.ring_ends[r];
    // Outward is away from the region; a wall as written faces right of its
    // edge going up and left of it going down.
    const bool along = (sides[r] > 0) == upward;
    for (std::uint32_t c = start; sides[r] != 0 && c < end; ++c) {
      const std::uint32_t a = rings.indices[c];
      const std::uint32_t b = rings.indices[links.next[c]];
      if (along) {
        write_wall(corners, a, b, sink);
      } else {
        write_wall(corners, b, a, sink);
      }
    }
    start = end;
  }
}

// One cap: the upward filling on the bottom or the top corners, turned to
// face up or down.
void write_cap(const std::vector<Triangle>& upward, bool top, bool facing_up,
               const PlaneRings& rings, const HeldCorners& corners, TriangleSink& sink) {
  const auto corner = [&](std::uint32_t c) {
    const std::uint32_t vertex = rings.indices[c];
    return top ? corners.top_corner(vertex) : corners.bottom_corner(vertex);
  };
  for (const Triangle& t : upward) {
    if (facing_up) {
      sink.write_triangle(corner(t[0]), corner(t[1]), corner(t[2]));
    } else {
      sink.write_triangle(corner(t[0]), corner(t[2]), corner(t[1]));
    }
  }
}

}  // namespace

void run_closed_solid(float offset, RecordSource& reader, TriangleSink& sink,
                      WarningSink& warnings) {
  TopZ top_z(offset);
  top_z.watch_heights(warnings, reader, true);
  RingCollector collector(RingCollector::Plane::kXY);
  HeldCorners corners;
  HeldVertex vertex;
  std::string top;
  // Empty records are passed over everywhere, as in the walls.
  // The coordinates are read whole below; the checks see the rest.
  VertexChecks checks(warnings, true);
  hold_until_end(reader, false, [&](std::string_view record) {
    checks.check_texts(reader, record);
    read_held_vertex(record, vertex);
    make_top_text(top_z, vertex.coordinates, top);
    corners.bottom.add(vertex.text);
    corners.top.add(top);
    collector.add(vertex.x, vertex.y, vertex.z, reader.record_place().line);
  });
  const PlaneRings rings = collector.finish();
  const RegionFill fill = fill_region(rings);
  if (fill.crossing) warn_of_crossing(*fill.crossing, warnings);
  const std::vector<Triangle> upward = upward_filling(fill, rings);
  const RingLinks links(rings.ring_ends);
  const bool rising = offset > 0;
  sink.hold_corners(2ULL * corners.bottom.size());
  write_walls(region_sides(upward, rings, links), rising, rings, links, corners, sink);
  write_cap(upward, false, !rising, rings, corners, sink);
  write_cap(upward, true, rising, rings, corners, sink);
}

}  // namespace trivert
