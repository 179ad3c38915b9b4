#include "preview/cell_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace trivert {
namespace {

bool before(PixelPoint a, PixelPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// More than the rounding of any crossing worked out in a view's pixels: the
// cells within it of a crossing are asked exactly.
constexpr double kSlack = 1e-7;

// The first and the last whole number from `low` to `high` that lie within
// 0 and `count` - 1; false for none. Without std::floor, which is a call
// where the processor has no rounding instruction, on every row.
bool whole_numbers(double low, double high, std::size_t count, std::size_t& first,
                   std::size_t& last) {
  const double top = static_cast<double>(count) - 1;
  if (!(high >= 0 && low <= top && low <= high)) return false;
  last = high >= top ? count - 1 : static_cast<std::size_t>(high);
  if (low <= 0) {
    first = 0;
  } else {
    first = static_cast<std::size_t>(low);
    first += static_cast<double>(first) < low ? 1 : 0;
  }
  return first <= last;
}

}  // namespace

CellTriangle::CellTriangle(PixelPoint a, PixelPoint b, PixelPoint c) {
  const std::array<PixelPoint, 3> corners{a, b, c};
  const double doubled = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  // The screen's Y runs down, so a positive determinant turns clockwise there.
  turn_ = doubled > 0 ? -1 : (doubled < 0 ? 1 : 0);
  const double inside_sign = doubled > 0 ? 1 : -1;
  for (std::size_t i = 0; i < 3; ++i) {
    const PixelPoint p = corners[i];
    const PixelPoint q = corners[(i + 1) % 3];
    Edge& edge = edges_[i];
    const bool kept = before(p, q);
    edge = {kept ? p : q, kept ? q : p, kept ? inside_sign : -inside_sign, false};
    // The triangle on the edge's other side runs it the other way, so that
    // exactly one of the two owns the centres on it.
    const double dx = (edge.to.x - edge.from.x) * edge.sign;
    const double dy = (edge.to.y - edge.from.y) * edge.sign;
    edge.owns = dy > 0 || (dy == 0 && dx > 0);
    const bool level = p.y == q.y;
    crossings_[i] = {std::min(p.y, q.y),
                     std::max(p.y, q.y),
                     p.x,
                     p.y,
                     level ? 0 : (q.x - p.x) / (q.y - p.y),
                     q.x,
                     level};
  }
  by_height_ = corners;
  std::sort(by_height_.begin(), by_height_.end(),
            [](PixelPoint p, PixelPoint q) { return p.y < q.y; });
  const auto slope = [](PixelPoint p, PixelPoint q) {
    return q.y > p.y ? (q.x - p.x) / (q.y - p.y) : 0.0;
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const double row = std::round(by_height_[i].y - 0.5);
    const bool at_corner =
        row >= 0 && row < 1e9 && std::fabs(row + 0.5 - by_height_[i].y) <= kSlack;
    corner_rows_[i] = at_corner ? static_cast<std::size_t>(row) : SIZE_MAX;
  }
  long_slope_ = slope(by_height_[0], by_height_[2]);
  upper_slope_ = slope(by_height_[0], by_height_[1]);
  lower_slope_ = slope(by_height_[1], by_height_[2]);
}

// The least and the largest X of the triangle at height y: from the long
// edge and the short one beside y, or, at a corner's height (where an edge
// may lie level), from every edge.
bool CellTriangle::reach(double y, double& left, double& right) const {
  const PixelPoint& top = by_height_[0];
  const PixelPoint& middle = by_height_[1];
  const bool near_corner = std::fabs(y - top.y) <= kSlack || std::fabs(y - middle.y) <= kSlack ||
                           std::fabs(y - by_height_[2].y) <= kSlack;
  if (!near_corner) {
    if (y < top.y || y > by_height_[2].y) return false;
    const double along = top.x + (y - top.y) * long_slope_;
    const double beside = y < middle.y ? top.x + (y - top.y) * upper_slope_
                                       : middle.x + (y - middle.y) * lower_slope_;
    left = std::min(along, beside);
    right = std::max(along, beside);
    return true;
  }
  left = std::numeric_limits<double>::infinity();
  right = -left;
  for (const Crossing& crossing : crossings_) {
    if (y < crossing.low - kSlack || y > crossing.high + kSlack) continue;
    const double x = crossing.level ? crossing.x : crossing.x + (y - crossing.y) * crossing.slope;
    const double other = crossing.level ? crossing.other_x : x;
    left = std::min({left, x, other});
    right = std::max({right, x, other});
  }
  return left <= right;
}

bool CellTriangle::inside(const Edge& edge, double x, double y) const {
  const double side = ((edge.to.x - edge.from.x) * (y - edge.from.y) -
                       (edge.to.y - edge.from.y) * (x - edge.from.x)) *
                      edge.sign;
  return side > 0 || (side == 0 && edge.owns);
}

bool CellTriangle::covers(std::size_t column, std::size_t row) const {
  const double x = static_cast<double>(column) + 0.5;
  const double y = static_cast<double>(row) + 0.5;
  return turn_ != 0 && inside(edges_[0], x, y) && inside(edges_[1], x, y) &&
         inside(edges_[2], x, y);
}

bool CellTriangle::rows(std::size_t height, std::size_t& first, std::size_t& last) const {
  if (turn_ == 0 || height == 0) return false;
  return whole_numbers(by_height_[0].y - 0.5 - kSlack, by_height_[2].y - 0.5 + kSlack, height,
                       first, last);
}

bool CellTriangle::span(std::size_t row, std::size_t width, std::size_t& from,
                        std::size_t& to) const {
  double left = 0;
  double right = 0;
  if (!reach(static_cast<double>(row) + 0.5, left, right)) return false;
  if (!whole_numbers(left - 0.5 - kSlack, right - 0.5 + kSlack, width, from, to)) return false;
  // The cells at the ends, which may lie on an edge, are decided exactly.
  while (from <= to && !covers(from, row)) ++from;
  while (to > from && !covers(to, row)) --to;
  return from <= to;
}

}  // namespace trivert
