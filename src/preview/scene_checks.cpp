#include "preview/scene_checks.h"

#include <algorithm>
#include <cmath>

namespace trivert {
namespace {

// Below this ratio of the normal to the two edges it is made of, the corners
// lie on one line as far as their written digits can tell. The ratio is
// taken on edges divided by their own largest parts, so that it holds for
// every finite scene, from subnormal extents to the largest numbers.
constexpr double kFlatRatio = 1e-12;

Point minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Point cross(const Point& u, const Point& v) {
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

double largest_part(const Point& p) {
  return std::max({std::abs(p[0]), std::abs(p[1]), std::abs(p[2])});
}

// The edge from corner a to corner b, halved (as only its direction counts)
// where its largest part `size` is too large for a number: both corners
// near the largest number, on opposite sides.
void halve_edge(const Point& a, const Point& b, Point& edge, double& size) {
  const auto half = [](const Point& p) { return Point{p[0] / 2, p[1] / 2, p[2] / 2}; };
  edge = minus(half(b), half(a));
  size = largest_part(edge);
}

// The edge divided by its largest part, so that the cross product of two of
// them neither overflows nor underflows: its size is then the sine of the
// angle between them, more or less.
Point unit_edge(const Point& e, double size) { return {e[0] / size, e[1] / size, e[2] / size}; }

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

bool Box::holds(const Triangle& triangle) const {
  return !empty && std::all_of(triangle.begin(), triangle.end(), [&](const Point& corner) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      if (!(corner[axis] >= low[axis] && corner[axis] <= high[axis])) return false;
    }
    return true;
  });
}

Facing facing_of(const Triangle& triangle) {
  Facing facing;
  // Each edge's largest part found once.
  Point u = minus(triangle[1], triangle[0]);
  Point v = minus(triangle[2], triangle[0]);
  double u_size = largest_part(u);
  double v_size = largest_part(v);
  if (!std::isfinite(u_size)) halve_edge(triangle[0], triangle[1], u, u_size);
  if (!std::isfinite(v_size)) halve_edge(triangle[0], triangle[2], v, v_size);
  if (u_size == 0 || v_size == 0) return facing;
  const Point normal = cross(unit_edge(u, u_size), unit_edge(v, v_size));
  if (!(largest_part(normal) > kFlatRatio)) return facing;
  facing.degenerate = false;
  facing.axis = leading_axis(normal);
  facing.sign = normal[facing.axis] > 0 ? 1 : -1;
  return facing;
}

void SceneChecks::add(const Triangle& triangle, const Facing& facing) {
  ++triangles_;
  if (!first_corner_) first_corner_ = triangle[0];
  if (box_.empty) box_ = {triangle[0], triangle[0], false};
  // Axis by axis, held apart from the box while they change.
  for (std::size_t axis = 0; axis < 3; ++axis) {
    double low = box_.low[axis];
    double high = box_.high[axis];
    for (const Point& corner : triangle) {
      low = std::min(low, corner[axis]);
      high = std::max(high, corner[axis]);
    }
    box_.low[axis] = low;
    box_.high[axis] = high;
  }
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
  return turning.usual_sign != 0 && turns_opposite(facing_of(triangle), turning);
}

bool turns_opposite(const Facing& facing, const Turning& turning) {
  return turning.usual_sign != 0 && !facing.degenerate && facing.axis == turning.axis &&
         facing.sign == -turning.usual_sign;
}

}  // namespace trivert
