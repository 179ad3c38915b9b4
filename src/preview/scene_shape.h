#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "preview/corner_text.h"
#include "preview/scene_checks.h"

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
// - anything else.
// A one-triangle scene counts as a fan.
enum class ShapeKind { kNone, kFan, kWalls, kSolid, kOther };

// The corners a triangle adds to an outline, in order: the first `count` of
// the triangle's corners numbered in `corners` (corner(triangle, i) is the
// i-th), the others meaning nothing; `starts` when the first of them begins
// a new line rather than going on from the last corner. Holds no corner
// itself, so costs nothing to make for every triangle.
struct OutlineStep {
  bool starts = false;
  std::array<std::uint8_t, 3> corners{};
  std::size_t count = 0;

  const Point& corner(const Triangle& triangle, std::size_t i) const {
    return triangle[corners[i]];
  }
};

// Long double products hold the squares of the largest and the smallest
// doubles, so that no area of a finite scene overflows or vanishes.
using Area = long double;
using AreaVector = std::array<Area, 3>;

// The doubled area vector of a triangle, exact in direction for every
// finite scene.
AreaVector area_vector(const Triangle& triangle);

// A triangle and what the checks of one reading ask of it, each worked out
// once however many ask: its facing at once, its area vector when first
// asked. Holds the triangle by reference, so lives no longer than it.
// Raises nothing.
class MeasuredTriangle {
 public:
  explicit MeasuredTriangle(const Triangle& triangle)
      : triangle_(triangle), facing_(facing_of(triangle)) {}
  // The triangle with the facing facing_of gave it before.
  MeasuredTriangle(const Triangle& triangle, const Facing& facing)
      : triangle_(triangle), facing_(facing) {}

  const Triangle& triangle() const { return triangle_; }
  const Facing& facing() const { return facing_; }
  const AreaVector& area() const {
    if (!area_) area_ = area_vector(triangle_);
    return *area_;
  }

 private:
  const Triangle& triangle_;
  Facing facing_;
  mutable std::optional<AreaVector> area_;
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
  Steps add(const MeasuredTriangle& measured);
  Steps add(const Triangle& triangle) { return add(MeasuredTriangle(triangle)); }
  ShapeKind kind() const;
  // The sum of a fan's doubled area vectors: its plane's normal, as long as
  // the area it encloses.
  const AreaVector& fan_normal() const { return fan_normal_; }
  // The Z of the walls' bottom and top corners (of their first corner).
  double bottom_z() const { return bottom_z_; }
  double top_z() const { return top_z_; }

  bool operator==(const ShapeTracker&) const = default;

 private:
  OutlineStep follow_fan(const MeasuredTriangle& measured);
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
  AreaVector fan_normal_{};
  std::optional<Triangle> half_;  // the first triangle of a pair, while its second is due
  std::optional<Point> ring_end_;
  double bottom_z_ = 0;
  double top_z_ = 0;
};

// How one triangle stands among the others of its shape.
enum class Verdict { kFine, kDegenerate, kSliver, kOpposite };

// Judges each triangle by the shape the whole scene has (from a first
// reading): a fan's triangle by its own plane, where one that turns back by
// less than a millionth of the fan's whole area is a sliver of rounded
// coordinates; walls by the outline they stand on (they face as their
// edge's side, so never the other way); a solid's cap by the side it must
// face, away from the other cap; anything else by the turning of most.
// Raises nothing.
class ShapeJudge {
 public:
  ShapeJudge(const ShapeTracker& shape, const Turning& turning);

  Verdict judge(const MeasuredTriangle& measured) const;
  Verdict judge(const Triangle& triangle) const { return judge(MeasuredTriangle(triangle)); }
  ShapeKind kind() const { return kind_; }
  // The axis and sign most triangles face (a fan's: its plane's), for the
  // report's words.
  std::size_t axis() const { return axis_; }
  int usual_sign() const { return sign_; }

 private:
  ShapeKind kind_;
  AreaVector normal_;
  Area whole_squared_ = 0;
  Turning turning_;
  double bottom_z_;
  double top_z_;
  std::size_t axis_ = 2;
  int sign_ = 0;
};

}  // namespace trivert
