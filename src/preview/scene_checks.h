#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "preview/corner_text.h"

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

// How one triangle faces: degenerate (zero area: its corners on one line,
// as far as their digits tell), or the axis its normal leans along most and
// the sign of the normal there. Told for every finite triangle, however
// large or small its coordinates.
struct Facing {
  bool degenerate = true;
  std::size_t axis = 2;
  int sign = 0;
};
Facing facing_of(const Triangle& triangle);

// The turning direction most triangles share: the axis that most of them
// face and the sign most of those have there. A triangle that faces another
// axis has no turning direction to compare. When the signs are even, no
// side is the usual one and no triangle is opposite.
struct Turning {
  std::size_t axis = 2;
  int usual_sign = 0;  // 0: no side holds most
  std::size_t opposite = 0;
};

// Whether the triangle turns the other way from most; the second form for a
// triangle whose facing is known.
bool turns_opposite(const Triangle& triangle, const Turning& turning);
bool turns_opposite(const Facing& facing, const Turning& turning);

// Gathers what the checks need from a stream of triangles, in constant
// memory: the count, the box, the degenerate ones, how many face each way
// along each axis and the first corner of the first triangle. Raises nothing.
class SceneChecks {
 public:
  // Takes the next triangle; the second form for one whose facing is known.
  void add(const Triangle& triangle) { add(triangle, facing_of(triangle)); }
  void add(const Triangle& triangle, const Facing& facing);

  std::size_t triangles() const { return triangles_; }
  std::size_t degenerate() const { return degenerate_; }
  const Box& box() const { return box_; }
  const std::optional<Point>& first_corner() const { return first_corner_; }
  Turning turning() const;

  bool operator==(const SceneChecks&) const = default;

 private:
  std::size_t triangles_ = 0;
  std::size_t degenerate_ = 0;
  Box box_;
  std::optional<Point> first_corner_;
  // facing_[axis][0] counts the negative signs, [1] the positive ones.
  std::array<std::array<std::size_t, 2>, 3> facing_{};
};

}  // namespace trivert
