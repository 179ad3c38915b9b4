#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "filling/exact_predicates.h"
#include "filling/plane_point.h"

namespace trivert {

// The corners of the filling as the sweep asks about them, by their places
// among `points`: the turn of three (+1 counterclockwise, -1 clockwise, 0 on
// one line) and the sweep order of two (by y, then by x), both exact on the
// values as written when `written` holds them (one for each point), else on
// the doubles, which then are the values. Holds references to both vectors,
// which must outlive it. Raises nothing.
class CornerTurns {
 public:
  CornerTurns(const std::vector<PlanePoint>& points, const std::vector<WrittenPoint>& written)
      : points_(points), written_(written) {}

  const std::vector<PlanePoint>& points() const { return points_; }
  const PlanePoint& operator[](std::uint32_t corner) const { return points_[corner]; }

  int turn(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
    if (written_.empty()) return orientation(points_[a], points_[b], points_[c]);
    return written_orientation(written_[a], written_[b], written_[c], points_[a], points_[b],
                               points_[c]);
  }

  bool before(std::uint32_t a, std::uint32_t b) const {
    if (written_.empty()) return sweep_before(points_[a], points_[b]);
    return compare(a, b) < 0;
  }

  bool same(std::uint32_t a, std::uint32_t b) const {
    if (written_.empty()) return points_[a].x == points_[b].x && points_[a].y == points_[b].y;
    return compare(a, b) == 0;
  }

  // Whether the values are the doubles themselves, so that comparing those
  // is the exact order.
  bool by_doubles() const { return written_.empty(); }

  // Whether two doubles lie farther apart than the rounding of the values
  // written that they stand for, so that those values are ordered as they
  // are: each double lies within 2^-52 of its written value (relatively).
  static bool far_apart(double p, double q) {
    const double larger = std::fabs(p) > std::fabs(q) ? std::fabs(p) : std::fabs(q);
    const double gap = p > q ? p - q : q - p;
    return gap > 0x1p-50 * larger;
  }

 private:
  // -1, 0 or +1 as corner a comes before, at or after corner b in the sweep
  // order of the values written.
  int compare(std::uint32_t a, std::uint32_t b) const {
    const PlanePoint p = points_[a];
    const PlanePoint q = points_[b];
    if (far_apart(p.y, q.y)) return p.y < q.y ? -1 : 1;
    if (const int y = compare_written(written_[a].y, written_[b].y); y != 0) return y;
    if (far_apart(p.x, q.x)) return p.x < q.x ? -1 : 1;
    return compare_written(written_[a].x, written_[b].x);
  }

  const std::vector<PlanePoint>& points_;
  const std::vector<WrittenPoint>& written_;
};

}  // namespace trivert
