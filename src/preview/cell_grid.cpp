#include "preview/cell_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trivert {
namespace {

bool before(PixelPoint a, PixelPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

}  // namespace

CellTriangle::CellTriangle(PixelPoint a, PixelPoint b, PixelPoint c) : corners_{a, b, c} {
  const double doubled = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  // The screen's Y runs down, so a positive determinant turns clockwise there.
  turn_ = doubled > 0 ? -1 : (doubled < 0 ? 1 : 0);
  const double inside_sign = doubled > 0 ? 1 : -1;
  for (std::size_t i = 0; i < 3; ++i) {
    const PixelPoint p = corners_[i];
    const PixelPoint q = corners_[(i + 1) % 3];
    Edge& edge = edges_[i];
    const bool kept = before(p, q);
    edge = {kept ? p : q, kept ? q : p, kept ? inside_sign : -inside_sign, false};
    // The triangle on the edge's other side runs it the other way, so that
    // exactly one of the two owns the centres on it.
    const double dx = (edge.to.x - edge.from.x) * edge.sign;
    const double dy = (edge.to.y - edge.from.y) * edge.sign;
    edge.owns = dy > 0 || (dy == 0 && dx > 0);
  }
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
  const auto [low, high] = std::minmax({corners_[0].y, corners_[1].y, corners_[2].y});
  const double top = std::max(0.0, std::floor(low - 0.5));
  const double bottom = std::min(static_cast<double>(height) - 1, std::ceil(high - 0.5));
  if (!(top <= bottom)) return false;
  first = static_cast<std::size_t>(top);
  last = static_cast<std::size_t>(bottom);
  return true;
}

bool CellTriangle::span(std::size_t row, std::size_t width, std::size_t& from,
                        std::size_t& to) const {
  const double y = static_cast<double>(row) + 0.5;
  double left = std::numeric_limits<double>::infinity();
  double right = -left;
  for (std::size_t i = 0; i < 3; ++i) {
    const PixelPoint p = corners_[i];
    const PixelPoint q = corners_[(i + 1) % 3];
    if (y < std::min(p.y, q.y) || y > std::max(p.y, q.y)) continue;
    const double x = p.y == q.y ? p.x : p.x + (y - p.y) * ((q.x - p.x) / (q.y - p.y));
    const double x_other = p.y == q.y ? q.x : x;
    left = std::min({left, x, x_other});
    right = std::max({right, x, x_other});
  }
  if (!(left <= right) || width == 0) return false;
  // A cell or so more on each side, for the rounding of the crossings.
  const double first = std::max(0.0, std::ceil(left - 0.5) - 1);
  const double last = std::min(static_cast<double>(width) - 1, std::floor(right - 0.5) + 1);
  if (!(first <= last)) return false;
  from = static_cast<std::size_t>(first);
  to = static_cast<std::size_t>(last);
  while (from <= to && !covers(from, row)) ++from;
  while (to > from && !covers(to, row)) --to;
  return from <= to && covers(to, row);
}

}  // namespace trivert
