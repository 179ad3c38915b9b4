#pragma once

#include <array>

#include "filling/plane_point.h"

namespace trivert {

// One of two segments that cross: its ends as doubles and as written, and
// the ring edge it lies on as written (the segment itself, or a piece of
// the edge cut at corners made before).
struct CrossingSide {
  std::array<PlanePoint, 2> ends;
  std::array<WrittenPoint, 2> written_ends;
  std::array<WrittenPoint, 2> edge;
};

// The corner to be made where the insides of two segments cross: each
// coordinate is the double nearest to that of the exact point where the
// two ring edges' lines cross (ties to the even one), so the crossing is
// that of the edges as written. When the edges lie on one line (one
// overlaps the other, and a made corner bent the segment off it), the
// segments' own lines, which cross, serve instead. The corner never leaves
// the bounding box of either segment: a coordinate beyond it is the box's
// nearer side.
//
// Exact for every finite input, subnormals and values near the largest
// double included: the values are put over their least powers of two and
// five and the point decided in integers of any size, against the
// midpoints between doubles, so nothing overflows, underflows or rounds on
// the way. Raises only std::bad_alloc.
PlanePoint crossing_corner(const CrossingSide& first, const CrossingSide& second);

}  // namespace trivert
