#include "preview/scene_checks.h"

#include <algorithm>
#include <cmath>

namespace trivert {
namespace {

// Below this ratio of the normal to the two edges it is made of, the corners
// lie on one line as far as their written digits can tell.
constexpr double kFlatRatio = 1e-12;

Point minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Point cross(const Point& u, const Point& v) {
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

double largest_part(const Point& p) {
  return std::max({std::abs(p[0]), std::abs(p[1]), std::abs(p[2])});
}

// The axis of the largest part; ties go to Z, then Y, as a flat outline
// usually lies across Z.
std::size_t leading_axis(const Point& p) {
  std::size_t axis = 2;
  for (std::size_t i : {std::size_t{1}, std::size_t{0}}) {
    if (std::abs(p[i]) > std::abs(p[axis])) axis = i;
  }
  return axis;
}

}  // namespace

Facing facing_of(const Triangle& triangle) {
  const Point u = minus(triangle[1], triangle[0]);
  const Point v = minus(triangle[2], triangle[0]);
  const Point normal = cross(u, v);
  const double size = largest_part(normal);
  Facing facing;
  if (!std::isfinite(size) || size <= kFlatRatio * largest_part(u) * largest_part(v)) {
    return facing;
  }
  facing.degenerate = false;
  facing.axis = leading_axis(normal);
  facing.sign = normal[facing.axis] > 0 ? 1 : -1;
  return facing;
}

void SceneChecks::add(const Triangle& triangle) {
  ++triangles_;
  if (!first_corner_) first_corner_ = triangle[0];
  for (const Point& corner : triangle) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      box_.low[axis] = box_.empty ? corner[axis] : std::min(box_.low[axis], corner[axis]);
      box_.high[axis] = box_.empty ? corner[axis] : std::max(box_.high[axis], corner[axis]);
    }
    box_.empty = false;
  }
  const Facing facing = facing_of(triangle);
  if (facing.degenerate) {
    ++degenerate_;
    return;
  }
  ++facing_[facing.axis][facing.sign > 0 ? 1 : 0];
}

Turning SceneChecks::turning() const {
  Turning turning;
  const auto faced = [&](std::size_t axis) { return facing_[axis][0] + facing_[axis][1]; };
  for (std::size_t axis : {std::size_t{1}, std::size_t{0}}) {
    if (faced(axis) > faced(turning.axis)) turning.axis = axis;
  }
  const std::array<std::size_t, 2>& signs = facing_[turning.axis];
  if (signs[0] != signs[1]) {
    turning.usual_sign = signs[1] > signs[0] ? 1 : -1;
    turning.opposite = std::min(signs[0], signs[1]);
  }
  return turning;
}

bool turns_opposite(const Triangle& triangle, const Turning& turning) {
  if (turning.usual_sign == 0) return false;
  const Facing facing = facing_of(triangle);
  return !facing.degenerate && facing.axis == turning.axis && facing.sign == -turning.usual_sign;
}

}  // namespace trivert
