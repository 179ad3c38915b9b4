/*
 * Tells from the corners alone whether a run of triangles makes a fan, walls or a solid, and then
 * judges each triangle by that shape. Two readings are needed: ShapeTracker::add takes every
 * triangle in order and follows the fan and the walls side by side, and a ShapeJudge built
 * afterwards copies the tracker's kind, normal and levels to give its verdicts. Order matters,
 * since each triangle is compared with corners kept from the ones before.
 */
#include "preview/scene_shape.h"

#include <cmath>
#include <limits>

#include "triangles/fan_folds.h"

namespace trivert {
namespace {

// A double stays below 2^1024, an area multiplies two coordinates and dot() multiplies two areas,
// which makes 4 * 1024; where long double is no wider than double, the build stops here.
static_assert(std::numeric_limits<Area>::max_exponent >= 4 * 1024 &&
                  std::numeric_limits<Area>::min_exponent <= -4 * 1024,
              "areas need the square of every double");

// Below this share of the fan's whole area, a triangle that turns back is
// rounding of the coordinates near the first corner, not a fold: the share
// the conversion's own fold warning uses.
constexpr Area kSliverShare = FanFolds::kSliverShare;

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

Area dot(const AreaVector& a, const AreaVector& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

std::size_t leading_axis(const AreaVector& v) {
  std::size_t axis = 2;
  for (std::size_t i : {std::size_t{1}, std::size_t{0}}) {
    if (std::fabs(v[i]) > std::fabs(v[axis])) axis = i;
  }
  return axis;
}

}  // namespace

AreaVector area_vector(const Triangle& triangle) {
  std::array<AreaVector, 2> edges{};
  for (std::size_t e = 0; e < 2; ++e) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      // Widened before subtracting, as the difference of two huge doubles of opposite sign could
      // overflow a double.
      edges[e][axis] = static_cast<Area>(triangle[e + 1][axis]) - triangle[0][axis];
    }
  }
  const AreaVector& u = edges[0];
  const AreaVector& v = edges[1];
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

OutlineStep ShapeTracker::follow_fan(const MeasuredTriangle& measured) {
  const Triangle& triangle = measured.triangle();
  const bool first = seen_ == 0;
  if (first) {
    anchor_ = triangle[0];
  } else {
    fan_ = fan_ && triangle[0] == anchor_ && triangle[1] == fan_last_;
  }
  fan_last_ = triangle[2];
  if (fan_) {
    const AreaVector& area = measured.area();
    for (std::size_t axis = 0; axis < 3; ++axis) fan_normal_[axis] += area[axis];
  }
  // Later triangles add only their last corner, as their first two are in a fan's outline already:
  // n triangles give n + 2 corners.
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

ShapeTracker::Steps ShapeTracker::add(const MeasuredTriangle& measured) {
  // Most scenes are told no walls by their first triangle or two.
  const Steps steps{follow_fan(measured),
                    walls_ ? follow_walls(measured.triangle()) : OutlineStep{}};
  // Counted only after both steps, since follow_fan takes seen_ == 0 to mean the first triangle.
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

ShapeJudge::ShapeJudge(const ShapeTracker& shape, const Turning& turning)
    : kind_(shape.kind()),
      normal_(shape.fan_normal()),
      whole_squared_(dot(normal_, normal_)),
      turning_(turning),
      bottom_z_(shape.bottom_z()),
      top_z_(shape.top_z()) {
  if (kind_ == ShapeKind::kFan) {
    axis_ = leading_axis(normal_);
    sign_ = normal_[axis_] > 0 ? 1 : (normal_[axis_] < 0 ? -1 : 0);
  } else {
    axis_ = turning.axis;
    sign_ = turning.usual_sign;
  }
}

Verdict ShapeJudge::judge(const MeasuredTriangle& measured) const {
  const Triangle& triangle = measured.triangle();
  if (measured.facing().degenerate) return Verdict::kDegenerate;
  switch (kind_) {
    case ShapeKind::kFan: {
      const Area along = dot(measured.area(), normal_);
      // In a fan whose summed vector is (0,0,8), a triangle of (0,0,-2) gives along = -16 against
      // a whole of 64, far more than a sliver.
      if (!(along < 0)) return Verdict::kFine;
      // along / |N| is the doubled area the triangle turns back by, |N| the
      // fan's doubled area.
      return -along < kSliverShare * whole_squared_ ? Verdict::kSliver : Verdict::kOpposite;
    }
    case ShapeKind::kWalls:
      return Verdict::kFine;
    case ShapeKind::kSolid: {
      const bool is_cap = triangle[0][2] == triangle[1][2] && triangle[1][2] == triangle[2][2];
      if (!is_cap) return Verdict::kFine;
      const bool at_top = triangle[0][2] == top_z_;
      // For walls going down, bottom 0 and top -3, the cap at the top level is the lower one and
      // must face down, so outward is -1.
      const int outward = (top_z_ > bottom_z_) == at_top ? 1 : -1;
      return measured.area()[2] * outward > 0 ? Verdict::kFine : Verdict::kOpposite;
    }
    case ShapeKind::kNone:
    case ShapeKind::kOther:
      break;
  }
  return turns_opposite(measured.facing(), turning_) ? Verdict::kOpposite : Verdict::kFine;
}

}  // namespace trivert
