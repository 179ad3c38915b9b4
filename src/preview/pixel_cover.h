#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trivert {

// A place in the picture, in its pixels.
struct PixelPoint {
  double x = 0;
  double y = 0;
};

// Appends a coordinate of the picture rounded to a tenth ("12", "12.5",
// "-0.3"). Raises PreviewError for one that is no number or lies far outside
// any picture: a fault in the drawing, and a picture with a wrong number in
// it is worse than none.
void put_tenth(std::string& text, double value);

// Calls `touch(column, row)` once for every pixel cell of a `width` by
// `height` grid (cell (0, 0) spans [0, 1) x [0, 1)) that the triangle abc
// touches, however thin it is: along each row the cells from the least to
// the largest X the triangle reaches within that row's band. A triangle of
// zero area (a line, a point) touches the cells its line crosses. Corners
// outside the grid are clipped.
template <typename Touch>
void cover_triangle(PixelPoint a, PixelPoint b, PixelPoint c, std::size_t width, std::size_t height,
                    Touch touch) {
  const double low_y = std::min(a.y, std::min(b.y, c.y));
  const double high_y = std::max(a.y, std::max(b.y, c.y));
  const double first = std::max(0.0, std::floor(low_y));
  const double last = std::min(static_cast<double>(height) - 1, std::floor(high_y));
  const PixelPoint edges[3][2] = {{a, b}, {b, c}, {c, a}};
  for (double row = first; row <= last; ++row) {
    double left = INFINITY;
    double right = -INFINITY;
    for (const auto& edge : edges) {
      const PixelPoint& p = edge[0];
      const PixelPoint& q = edge[1];
      const double top = std::max(row, std::min(p.y, q.y));
      const double bottom = std::min(row + 1, std::max(p.y, q.y));
      if (top > bottom) continue;
      for (double y : {top, bottom}) {
        const double x = p.y == q.y ? p.x : p.x + (q.x - p.x) * ((y - p.y) / (q.y - p.y));
        const double x_other = p.y == q.y ? q.x : x;
        left = std::min(left, std::min(x, x_other));
        right = std::max(right, std::max(x, x_other));
      }
    }
    if (!(left <= right)) continue;
    const double from = std::max(0.0, std::floor(left));
    const double to = std::min(static_cast<double>(width) - 1, std::floor(right));
    for (double column = from; column <= to; ++column) {
      touch(static_cast<std::size_t>(column), static_cast<std::size_t>(row));
    }
  }
}

// Remembers the last triangle drawn, its corners to an eighth of a pixel,
// so that the next one drawn on the same places can be passed over: a fan
// of a million triangles around a circle draws each such place hundreds of
// times over, and would take seconds to do it.
class RepeatFilter {
 public:
  // True when the triangle stands where the last one asked about did, with
  // the same code; remembers it otherwise.
  bool repeats(PixelPoint a, PixelPoint b, PixelPoint c, std::uint8_t code) {
    const std::array<double, 7> now{
        std::round(a.x * 8), std::round(a.y * 8), std::round(b.x * 8),      std::round(b.y * 8),
        std::round(c.x * 8), std::round(c.y * 8), static_cast<double>(code)};
    if (now == last_) return true;
    last_ = now;
    return false;
  }

 private:
  std::array<double, 7> last_{-1, -1, -1, -1, -1, -1, -1};
};

// The cells of one view, each holding a small code (0 for none): memory of
// one byte a pixel, whatever the number of triangles drawn into it. Written
// out as runs of equal codes along each row, as SVG path data in the
// picture's own coordinates. Raises nothing but std::bad_alloc.
class PixelCodes {
 public:
  PixelCodes(std::size_t width, std::size_t height, double left, double top)
      : width_(width), height_(height), left_(left), top_(top), codes_(width * height, 0) {}

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  // Relative to the grid's own corner.
  PixelPoint local(PixelPoint p) const { return {p.x - left_, p.y - top_}; }

  std::uint8_t& at(std::size_t column, std::size_t row) { return codes_[row * width_ + column]; }
  // Sets `bit` in every cell the triangle touches.
  void mark(PixelPoint a, PixelPoint b, PixelPoint c, std::uint8_t bit) {
    if (repeats_[std::countr_zero(bit) & 7].repeats(a, b, c, bit)) return;
    cover_triangle(local(a), local(b), local(c), width_, height_,
                   [&](std::size_t column, std::size_t row) { at(column, row) |= bit; });
  }
  // Path data of the cells whose code, masked, equals `wanted`: one
  // rectangle per run.
  std::string runs(std::uint8_t mask, std::uint8_t wanted) const;

 private:
  std::size_t width_;
  std::size_t height_;
  double left_;
  double top_;
  std::vector<std::uint8_t> codes_;
  // One for each bit: the outline is drawn between the triangles.
  std::array<RepeatFilter, 8> repeats_;
};

}  // namespace trivert
