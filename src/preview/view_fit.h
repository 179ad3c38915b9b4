#pragma once

#include <array>
#include <cstddef>

#include "preview/cell_grid.h"
#include "preview/power_of_two.h"
#include "preview/scene_checks.h"

namespace trivert {

// How a view maps the scene's box onto its width and height, for every
// finite box, from subnormal extents to the largest numbers: a coordinate is
// taken over 2^exponent (so that differences in the box cannot overflow),
// less the box's low end, and over 2^spread (so that the largest extent lies
// between 1 and 2); the numbers that reach the scale then always fit the
// view. Every corner within the box is placed within the view. Raises
// nothing.
class ScaledBox {
 public:
  ScaledBox(const Box& box, std::array<bool, 3> axes);
  // The corner over both powers, less the middle of the box: each part
  // within half the box's scaled extent.
  std::array<double, 3> centred(const Point& corner) const;
  // Half the scaled extent along each axis.
  const std::array<double, 3>& half() const { return half_; }

 private:
  std::array<double, 3> low_{};
  std::array<double, 3> half_{};
  PowerOfTwo over_exponent_{0};
  PowerOfTwo over_spread_{0};
};

// A view straight along one axis: `across` to the right, `up` upwards, the
// box fitted and centred.
class FlatFit {
 public:
  FlatFit(const Box& box, std::size_t across, std::size_t up, double width, double height);
  PixelPoint place(const Point& corner) const;

 private:
  std::size_t across_;
  std::size_t up_;
  ScaledBox scaled_;
  double scale_ = 1;
  PixelPoint middle_;
};

// The view in 3-D: the scene seen from the front, the right and above (along
// (1, -1, 1), Z up), the whole box fitted.
class ObliqueFit {
 public:
  ObliqueFit(const Box& box, double width, double height);
  // The corner as the view scales it, for the direction of a face and for
  // place().
  std::array<double, 3> scaled(const Point& corner) const { return scaled_.centred(corner); }
  // Where a corner, as scaled() gave it, is drawn, and how near the eye it
  // lies (larger is nearer).
  struct Placed {
    PixelPoint at;
    double nearness = 0;
  };
  Placed place(const std::array<double, 3>& scaled) const;

 private:
  ScaledBox scaled_;
  double scale_ = 1;
  PixelPoint middle_;
};

}  // namespace trivert
