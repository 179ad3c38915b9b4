#pragma once

namespace trivert {

// A corner projected into the plane of its rings. Coordinates are the values
// read (finite doubles), never rounded on the way in.
struct PlanePoint {
  double x = 0;
  double y = 0;
};

// The sweep's order of points: by y, then by x. Comparing the values
// themselves is exact, and the tie on x acts as a sweep line turned by an
// infinitesimal angle, so that no edge is ever horizontal to it.
inline bool sweep_before(PlanePoint a, PlanePoint b) {
  return a.y < b.y || (a.y == b.y && a.x < b.x);
}

}  // namespace trivert
