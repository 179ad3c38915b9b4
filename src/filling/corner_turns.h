#pragma once

#include <cstdint>
#include <vector>

#include "filling/exact_predicates.h"
#include "filling/plane_point.h"

namespace trivert {

// The turn of three corners, by their places among `points`: +1
// counterclockwise, -1 clockwise, 0 on one line; exact (orientation).
// Holds a reference to the points, which must outlive it. Raises nothing.
class CornerTurns {
 public:
  explicit CornerTurns(const std::vector<PlanePoint>& points) : points_(points) {}

  const std::vector<PlanePoint>& points() const { return points_; }
  const PlanePoint& operator[](std::uint32_t corner) const { return points_[corner]; }
  int turn(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
    return orientation(points_[a], points_[b], points_[c]);
  }

 private:
  const std::vector<PlanePoint>& points_;
};

}  // namespace trivert
