#include "preview/view_fit.h"

#include <algorithm>
#include <cmath>

namespace trivert {
namespace {

// Screen right, screen up and towards the eye of the 3-D view, each of unit
// length.
constexpr double kRoot2 = 1.4142135623730951;
constexpr double kRoot3 = 1.7320508075688772;
constexpr double kRoot6 = 2.4494897427831781;
constexpr std::array<double, 3> kRight{1 / kRoot2, 1 / kRoot2, 0};
constexpr std::array<double, 3> kUp{-1 / kRoot6, 1 / kRoot6, 2 / kRoot6};
constexpr std::array<double, 3> kEye{1 / kRoot3, -1 / kRoot3, 1 / kRoot3};

double dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The power of two that keeps every coordinate below 2^1001, so that a
// difference of two of them is finite; 0 for every box of ordinary size.
int exponent_of(const Box& box) {
  double largest = 0;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    largest = std::max({largest, std::abs(box.low[axis]), std::abs(box.high[axis])});
  }
  return largest > 0 ? std::max(0, std::ilogb(largest) - 1000) : 0;
}

// The scale that fits extents `across` and `up` into `width` and `height`;
// a flat extent leaves the other to decide, and a single point is drawn at
// scale 1.
double fitting_scale(double across, double up, double width, double height) {
  if (across > 0 && up > 0) return std::min(width / across, height / up);
  if (across > 0) return width / across;
  if (up > 0) return height / up;
  return 1;
}

}  // namespace

ScaledBox::ScaledBox(const Box& box, std::array<bool, 3> axes) {
  if (box.empty) return;
  const int exponent = exponent_of(box);
  over_exponent_ = PowerOfTwo(-exponent);
  std::array<double, 3> extent{};
  double largest = 0;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    low_[axis] = std::ldexp(box.low[axis], -exponent);
    extent[axis] = std::ldexp(box.high[axis], -exponent) - low_[axis];
    if (axes[axis]) largest = std::max(largest, extent[axis]);
  }
  const int spread = largest > 0 ? std::ilogb(largest) : 0;
  over_spread_ = PowerOfTwo(-spread);
  for (std::size_t axis = 0; axis < 3; ++axis) half_[axis] = std::ldexp(extent[axis], -spread) / 2;
}

std::array<double, 3> ScaledBox::centred(const Point& corner) const {
  std::array<double, 3> q{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    q[axis] = over_spread_(over_exponent_(corner[axis]) - low_[axis]) - half_[axis];
  }
  return q;
}

FlatFit::FlatFit(const Box& box, std::size_t across, std::size_t up, double width, double height)
    : across_(across),
      up_(up),
      scaled_(box, {across == 0 || up == 0, across == 1 || up == 1, across == 2 || up == 2}),
      scale_(fitting_scale(2 * scaled_.half()[across], 2 * scaled_.half()[up], width, height)),
      middle_{width / 2, height / 2} {}

PixelPoint FlatFit::place(const Point& corner) const {
  const std::array<double, 3> q = scaled_.centred(corner);
  return {middle_.x + q[across_] * scale_, middle_.y - q[up_] * scale_};
}

ObliqueFit::ObliqueFit(const Box& box, double width, double height)
    : scaled_(box, {true, true, true}), middle_{width / 2, height / 2} {
  // The box's corners, seen from the eye, decide the scale.
  std::array<double, 2> reach{};
  for (int corner = 0; corner < 8; ++corner) {
    std::array<double, 3> q{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      q[axis] = ((corner >> axis) & 1) != 0 ? scaled_.half()[axis] : -scaled_.half()[axis];
    }
    reach[0] = std::max(reach[0], std::fabs(dot(q, kRight)));
    reach[1] = std::max(reach[1], std::fabs(dot(q, kUp)));
  }
  scale_ = fitting_scale(2 * reach[0], 2 * reach[1], width, height);
}

ObliqueFit::Placed ObliqueFit::place(const std::array<double, 3>& q) const {
  return {{middle_.x + dot(q, kRight) * scale_, middle_.y - dot(q, kUp) * scale_}, dot(q, kEye)};
}

}  // namespace trivert
