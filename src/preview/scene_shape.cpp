#include "preview/scene_shape.h"

namespace trivert {
namespace {

bool same_place(const Point& a, const Point& b) { return a[0] == b[0] && a[1] == b[1]; }

// The first triangle of a wall pair: two bottom corners, then the top of the
// first of them.
bool opens_pair(const Triangle& t) { return same_place(t[2], t[0]) && !same_place(t[0], t[1]); }

// The second triangle of the pair `first` opened.
bool closes_pair(const Triangle& first, const Triangle& t) {
  // After (bp, bc, tp) must come (bc, tc, tp): for the edge from (0,0) to (4,0) at height 3, the
  // corners (4,0,0), (4,0,3), (0,0,3).
  return t[0] == first[1] && t[2] == first[2] && same_place(t[1], t[0]);
}

}  // namespace

OutlineStep ShapeTracker::follow_fan(const Triangle& triangle) {
  const bool first = seen_ == 0;
  if (first) {
    anchor_ = triangle[0];
  } else {
    fan_ = fan_ && triangle[0] == anchor_ && triangle[1] == fan_last_;
  }
  fan_last_ = triangle[2];
  return first ? OutlineStep{true, {0, 1, 2}, 3} : OutlineStep{false, {2, 1, 0}, 1};
}

OutlineStep ShapeTracker::follow_walls(const Triangle& triangle) {
  const OutlineStep none;
  if (!walls_) return none;
  if (caps_) {
    follow_caps(triangle);
    return none;
  }
  if (half_) {
    walls_ = closes_pair(*half_, triangle);
    ring_end_ = triangle[0];
    half_.reset();
    wall_triangles_ += 2;
    return none;
  }
  // A triangle that opens no pair begins the caps if walls came before, and otherwise ends the
  // walls reading for good; once caps_ is set, later triangles are held to the two levels alone.
  if (!opens_pair(triangle)) {
    caps_ = wall_triangles_ > 0;
    walls_ = caps_;
    follow_caps(triangle);
    return none;
  }
  if (wall_triangles_ == 0) {
    bottom_z_ = triangle[0][2];
    top_z_ = triangle[2][2];
  }
  // A pair that begins where the last one ended adds one corner; any other begins a new ring with
  // two.
  const bool goes_on = ring_end_ && *ring_end_ == triangle[0];
  half_ = triangle;
  return goes_on ? OutlineStep{false, {1, 0, 2}, 1} : OutlineStep{true, {0, 1, 2}, 2};
}

void ShapeTracker::follow_caps(const Triangle& triangle) {
  for (double level : {bottom_z_, top_z_}) {
    if (triangle[0][2] == level && triangle[1][2] == level && triangle[2][2] == level) return;
  }
  caps_fit_ = false;
}

ShapeTracker::Steps ShapeTracker::add(const Triangle& triangle) {
  const Steps steps{follow_fan(triangle), follow_walls(triangle)};
  ++seen_;
  return steps;
}

ShapeKind ShapeTracker::kind() const {
  if (seen_ == 0) return ShapeKind::kNone;
  if (fan_) return ShapeKind::kFan;
  if (!walls_ || half_) return ShapeKind::kOther;
  if (!caps_) return ShapeKind::kWalls;
  // Walls of no height leave no outward side to judge caps by, so they make no solid.
  return caps_fit_ && bottom_z_ != top_z_ ? ShapeKind::kSolid : ShapeKind::kOther;
}

}  // namespace trivert
