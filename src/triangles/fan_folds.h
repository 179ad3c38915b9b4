#pragma once

#include <array>
#include <cstdint>

#include "failures/warnings.h"

namespace trivert {

// Whether a fan folds over itself, judged as it streams past in constant
// memory: counts, areas and the largest fold, and the decision at the end.
//
// The first triangle with area fixes the plane the fan is judged in: it is
// seen along the largest component of that triangle's normal, i.e. its
// corners are projected by dropping that coordinate. For an outline in one
// plane this is exact and enough: every normal is parallel to the first, so
// the sign of a normal's component along that axis, taken with the first's,
// is the sign of its dot product with the first normal. Each turn is decided
// by the exact orientation of the projected corners (exact_predicates.h), so
// rounding never flips one; the areas, which only weigh the folds against
// the whole fan, are plain floating point.
//
// Triangles turn one way or the other (those of no area count for neither);
// the fan turns the way of the greater area, which is the first triangle's
// unless that one is itself a sliver of rounding. A triangle turning against
// it is a fold when its area reaches 10^-6 of the whole fan's, else a sliver
// of rounded coordinates. Raises nothing; finish raises what the sink does.
class FanFolds {
 public:
  using Point = std::array<double, 3>;
  static constexpr double kSliverShare = 1e-6;

  // One triangle of the fan, `place` where the record of its last corner
  // starts.
  void add(const Point& a, const Point& b, const Point& c, TextPosition place);

  // kFanFolds at the largest fold when there is one, else kFanSlivers (a
  // note) when any triangle turned back; nothing for a fan that never does.
  void finish(WarningSink& sink) const;

  // What finish says, for a caller that shows it its own way: how many
  // triangles turn against the fan, whether they are slivers rather than
  // folds, the coordinate dropped (-1 before a triangle had area) and the
  // fan's turn seen so (+1 counterclockwise, -1 clockwise, 0 for none).
  struct Finding {
    std::uint64_t against = 0;
    bool slivers = false;
    int axis = -1;
    int turn = 0;
    TextPosition place;  // of the largest triangle turning against the fan
  };
  Finding finding() const;
  // Whether the triangle turns against the fan as read so far.
  bool turns_back(const Point& a, const Point& b, const Point& c) const;

 private:
  struct Side {
    std::uint64_t count = 0;
    double area = 0;
    double largest = 0;
    TextPosition place;
  };

  // The projected turn: +1, -1 or 0, and its area.
  int turn(const Point& a, const Point& b, const Point& c, double& area) const;
  bool choose_axis(const Point& a, const Point& b, const Point& c);

  int axis_ = -1;              // the coordinate dropped; none until a triangle has area
  int first_sign_ = 0;         // the turn of the first triangle with area
  std::array<Side, 2> sides_;  // turning as the first triangle, and against
};

}  // namespace trivert
