#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "filling/plane_point.h"
#include "filling/rings.h"

namespace trivert {

// The records of the corners of two ring edges that cross: each edge runs
// from the corner of its first record to that of its second.
struct RingCrossing {
  std::array<std::uint64_t, 2> first;
  std::array<std::uint64_t, 2> second;
};

// A corner the filling made where ring edges cross: its point in the plane,
// the double nearest to the exact crossing of the ring edges as written
// (each coordinate), and in space (x, y, z), its value on the axis
// left out taken along the ring edge it was put on.
struct MadeCorner {
  PlanePoint point;
  std::array<double, 3> position;
};

// How the triangles turn: as the first ring that turns at all does, in its
// order as given; or counterclockwise in the rings' plane.
enum class Turning { kAsFirstRing, kCounterclockwise };

// The filling of the region the rings enclose (even-odd: every point inside
// an odd number of rings). Rings may touch: corners at one point, a corner
// on another edge, edges overlapping along a stretch in either direction.
//   - triangles: corners as the vertices' places in the input order, or,
//     from vertex_count on, the made corners in order. Together they cover
//     the region exactly once, none has zero area, and all turn as asked.
//     Of corners at one point the one read first stands for all. Corners
//     that a stretch run an even number of times leaves outside or inside
//     the region are not used; every other ring corner is, so for rings
//     that lie apart a piece of n corners gives n - 2 triangles and each
//     hole in it adds 2;
//   - boundary: the region's boundary, each stretch between two corners
//     once, in the direction the triangles run it;
//   - crossing: the first pair of ring edges found to cross. Then each
//     crossing point is a made corner, and the triangles cover the region of
//     the rings bent through them (exact up to the rounding of the made
//     corners); unsplit tells that crossings were left (too many to
//     split within the work allowed): the triangles then fill nothing.
struct RegionFill {
  std::vector<std::array<std::uint32_t, 3>> triangles;
  std::vector<std::array<std::uint32_t, 2>> boundary;
  std::optional<RingCrossing> crossing;
  std::vector<MadeCorner> made;
  bool unsplit = false;
};

// Time O(n log n) for n corners, and a sweep more for each crossing; every
// decision exact. Raises only std::bad_alloc.
// The rings are taken by value, so that a caller done with them may move
// them in and the filling holds their points once.
RegionFill fill_region(PlaneRings rings, Turning turning = Turning::kAsFirstRing);

}  // namespace trivert
