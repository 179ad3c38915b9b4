#include "preview/scene_checks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "filling/exact_predicates.h"

namespace trivert {
namespace {

PlanePoint dropping(const Point& p, std::size_t axis) {
  return axis == 0 ? PlanePoint{p[1], p[2]}
                   : (axis == 1 ? PlanePoint{p[2], p[0]} : PlanePoint{p[0], p[1]});
}

int turn_seen_along(const Triangle& t, std::size_t axis) {
  return orientation(dropping(t[0], axis), dropping(t[1], axis), dropping(t[2], axis));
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

// Asked first along the axis the triangle faces most, where the quick
// filter of the exact turn mostly decides at once.
bool zero_area(const Triangle& triangle) {
  std::array<double, 3> normal{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const PlanePoint a = dropping(triangle[0], axis);
    const PlanePoint b = dropping(triangle[1], axis);
    const PlanePoint c = dropping(triangle[2], axis);
    normal[axis] = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
  }
  std::array<std::size_t, 3> axes{0, 1, 2};
  std::sort(axes.begin(), axes.end(), [&](std::size_t i, std::size_t k) {
    return normal[i] > normal[k] || (normal[i] == normal[k] && i > k);
  });
  return std::all_of(axes.begin(), axes.end(),
                     [&](std::size_t axis) { return turn_seen_along(triangle, axis) == 0; });
}

bool SceneChecks::cap_faces_inward(const Triangle& triangle, const ShapeTracker& shape) {
  const int outward = shape.at_top(triangle) == shape.top_above() ? 1 : -1;
  const int turn = turn_seen_along(triangle, 2);
  return turn != 0 && turn != outward;
}

ShapeTracker::Steps SceneChecks::add(const Triangle& triangle) {
  ++triangles_;
  if (!first_corner_) first_corner_ = triangle[0];
  if (box_.empty) box_ = {triangle[0], triangle[0], false};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    for (const Point& corner : triangle) {
      box_.low[axis] = std::min(box_.low[axis], corner[axis]);
      box_.high[axis] = std::max(box_.high[axis], corner[axis]);
    }
  }
  if (zero_area(triangle)) ++degenerate_;
  const ShapeTracker::Steps steps = shape_.add(triangle);
  if (shape_.in_caps() && cap_faces_inward(triangle, shape_)) ++inward_caps_;
  // Walls and a solid are not judged as a fan is.
  if (!shape_.may_be_walls()) folds_.add(triangle[0], triangle[1], triangle[2], TextPosition{});
  return steps;
}

Findings SceneChecks::findings() const {
  Findings found;
  found.triangles = triangles_;
  found.degenerate = degenerate_;
  found.box = box_;
  found.shape = shape_.kind();
  found.first_corner = first_corner_;
  if (found.shape == ShapeKind::kSolid) {
    found.opposite = inward_caps_;
    found.sign = shape_.top_above() ? 1 : -1;
  } else if (found.shape != ShapeKind::kWalls) {
    const FanFolds::Finding folds = folds_.finding();
    (folds.slivers ? found.slivers : found.opposite) = folds.against;
    found.axis = folds.axis < 0 ? 2 : static_cast<std::size_t>(folds.axis);
    found.sign = folds.turn;
  }
  return found;
}

bool SceneChecks::faces_opposite(const Triangle& triangle, const SceneChecks& first) const {
  const ShapeKind kind = first.shape_.kind();
  if (kind == ShapeKind::kSolid) return shape_.in_caps() && cap_faces_inward(triangle, shape_);
  if (kind == ShapeKind::kWalls) return false;
  return !first.folds_.finding().slivers &&
         first.folds_.turns_back(triangle[0], triangle[1], triangle[2]);
}

}  // namespace trivert
