#include "triangles/fan_folds.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "filling/exact_predicates.h"
#include "filling/plane_point.h"

namespace trivert {
namespace {

// The two coordinates kept when `axis` is dropped, in cyclic order, so that
// a projected turn has the sign of the normal's component along `axis`.
constexpr std::array<std::array<std::size_t, 2>, 3> kKept{{{1, 2}, {2, 0}, {0, 1}}};

PlanePoint projected(const FanFolds::Point& p, int axis) {
  const std::array<std::size_t, 2>& kept = kKept[static_cast<std::size_t>(axis)];
  return {p[kept[0]], p[kept[1]]};
}

// The normal's component along `axis`, in plain floating point.
double normal_component(const FanFolds::Point& a, const FanFolds::Point& b,
                        const FanFolds::Point& c, int axis) {
  const PlanePoint pa = projected(a, axis);
  const PlanePoint pb = projected(b, axis);
  const PlanePoint pc = projected(c, axis);
  return (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
}

}  // namespace

// Taken from b and c around a, the filter's determinant is the normal's
// component as normal_component writes it, and the turn is the same.
int FanFolds::turn(const Point& a, const Point& b, const Point& c, double& area) const {
  const Turn turn = turn_of(projected(b, axis_), projected(c, axis_), projected(a, axis_));
  area = std::fabs(turn.determinant) / 2;
  return turn.sign;
}

// The axis of the normal's largest component, when some projection of the
// triangle has area: the largest by floating point, or failing that any
// whose exact turn is not 0.
bool FanFolds::choose_axis(const Point& a, const Point& b, const Point& c) {
  int best = 2;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(normal_component(a, b, c, axis)) > std::fabs(normal_component(a, b, c, best))) {
      best = axis;
    }
  }
  for (int k = 0; k < 3; ++k) {
    const int axis = (best + k) % 3;
    if (orientation(projected(a, axis), projected(b, axis), projected(c, axis)) != 0) {
      axis_ = axis;
      return true;
    }
  }
  return false;
}

void FanFolds::add(const Point& a, const Point& b, const Point& c, TextPosition place) {
  if (axis_ < 0 && !choose_axis(a, b, c)) return;
  double area = 0;
  const int sign = turn(a, b, c, area);
  if (sign == 0) return;
  if (sides_[0].count == 0 && sides_[1].count == 0) first_sign_ = sign;
  Side& side = sides_[sign == first_sign_ ? 0 : 1];
  ++side.count;
  side.area += area;
  if (area > side.largest) {
    side.largest = area;
    side.place = place;
  }
}

FanFolds::Finding FanFolds::finding() const {
  const bool first_leads = sides_[0].area >= sides_[1].area;
  const Side& against = sides_[first_leads ? 1 : 0];
  const double whole = sides_[0].area + sides_[1].area;
  return {against.count, against.count > 0 && against.largest < kSliverShare * whole, axis_,
          first_leads ? first_sign_ : -first_sign_, against.place};
}

bool FanFolds::turns_back(const Point& a, const Point& b, const Point& c) const {
  if (axis_ < 0) return false;
  double area = 0;
  const int sign = turn(a, b, c, area);
  return sign != 0 && sign == -finding().turn;
}

void FanFolds::finish(WarningSink& sink) const {
  const Finding found = finding();
  if (found.against == 0) return;
  sink.warn({found.slivers ? WarningKind::kFanSlivers : WarningKind::kFanFolds,
             found.slivers ? TextPosition{} : found.place, std::to_string(found.against)});
}

}  // namespace trivert
