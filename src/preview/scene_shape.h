#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "preview/corner_text.h"

namespace trivert {

// What a scene's triangles were made as, told from their corners alone:
// - a fan: every triangle shares the first corner, and each begins where the
//   one before it ended (polygon mode);
// - walls: pairs (bottom previous, bottom current, top previous), (bottom
//   current, top current, top previous) over the edges of an outline, a top
//   corner standing straight over its bottom one (extrusion mode); a pair
//   that does not begin where the last ended starts another ring;
// - a solid: walls, then caps whose corners all lie at the walls' bottom Z
//   or all at their top Z;
// - anything else (a filled outline, a mesh from elsewhere).
// A one-triangle scene counts as a fan.
enum class ShapeKind { kNone, kFan, kWalls, kSolid, kOther };

// The corners a triangle adds to an outline, in order: the first `count` of
// the triangle's corners numbered in `corners`; `starts` when the first of
// them begins a new line rather than going on from the last corner.
struct OutlineStep {
  bool starts = false;
  std::array<std::uint8_t, 3> corners{};
  std::size_t count = 0;
};

// Follows the triangles as they stream by, in constant memory, keeping every
// reading of the scene open until the last triangle decides. Raises nothing.
class ShapeTracker {
 public:
  // Takes the next triangle; what it adds to a fan's outline and to the
  // walls' outline (which of them counts is known only at the end).
  struct Steps {
    OutlineStep fan;
    OutlineStep walls;
  };
  Steps add(const Triangle& triangle);
  ShapeKind kind() const;
  // Whether the triangle taken last is a cap after walls, at the walls'
  // bottom Z or at their top Z, and then whether at the top.
  bool in_caps() const { return walls_ && caps_; }
  bool at_top(const Triangle& triangle) const { return triangle[0][2] == top_z_; }
  bool top_above() const { return top_z_ > bottom_z_; }
  // Whether the triangles so far may be walls and not a fan.
  bool may_be_walls() const { return walls_ && !fan_; }

 private:
  OutlineStep follow_fan(const Triangle& triangle);
  OutlineStep follow_walls(const Triangle& triangle);
  void follow_caps(const Triangle& triangle);

  std::size_t seen_ = 0;
  bool fan_ = true;
  bool walls_ = true;
  bool caps_ = false;
  bool caps_fit_ = true;
  std::size_t wall_triangles_ = 0;
  Point anchor_{};
  Point fan_last_{};
  std::optional<Triangle> half_;  // the first triangle of a pair, while its second is due
  std::optional<Point> ring_end_;
  double bottom_z_ = 0;
  double top_z_ = 0;
};

}  // namespace trivert
