#pragma once

#include <cstddef>
#include <optional>

#include "preview/corner_text.h"
#include "preview/scene_shape.h"
#include "triangles/fan_folds.h"

namespace trivert {

// The smallest box around every corner seen; empty before the first one.
struct Box {
  Point low{};
  Point high{};
  bool empty = true;

  bool operator==(const Box&) const = default;
  // Whether every corner lies within the box.
  bool holds(const Triangle& triangle) const;
};

// Whether the triangle has no area: its corners on one line (or two or all
// equal), decided exactly on the values (orientation of its three
// projections), as the filling decides.
bool zero_area(const Triangle& triangle);

// What the checks found in a whole reading.
struct Findings {
  std::size_t triangles = 0;
  std::size_t degenerate = 0;
  std::size_t opposite = 0;
  std::size_t slivers = 0;
  Box box;
  ShapeKind shape = ShapeKind::kNone;
  std::optional<Point> first_corner;
  // The axis most triangles face (0 X, 1 Y, 2 Z) and the sign there, for
  // the report's words; sign 0 when none is known.
  std::size_t axis = 2;
  int sign = 0;

  bool operator==(const Findings&) const = default;
};

// The checks of one reading, in constant memory, by the converter's own
// rules: zero area exactly (zero_area); the turn of a fan, and of any
// triangles that are neither walls nor a solid, by the fan-fold rule of the
// command line's warnings (FanFolds: its plane, its exact turns, its
// sliver share), so that both give the same counts; walls never face the
// other way (each faces as its edge's side); a solid's cap faces the other
// way when its exact turn seen from above is not away from the other cap.
// Raises nothing.
class SceneChecks {
 public:
  // What the triangle adds to the outlines (ShapeTracker::add).
  ShapeTracker::Steps add(const Triangle& triangle);
  std::size_t triangles() const { return triangles_; }
  Findings findings() const;
  // Whether the triangle, just taken by these checks of a second reading,
  // faces the other way by what a whole first reading found (`first`). A
  // triangle of no area never does: each of its exact turns is 0.
  bool faces_opposite(const Triangle& triangle, const SceneChecks& first) const;

 private:
  static bool cap_faces_inward(const Triangle& triangle, const ShapeTracker& shape);

  std::size_t triangles_ = 0;
  std::size_t degenerate_ = 0;
  std::size_t inward_caps_ = 0;
  Box box_;
  std::optional<Point> first_corner_;
  ShapeTracker shape_;
  FanFolds folds_;
};

}  // namespace trivert
