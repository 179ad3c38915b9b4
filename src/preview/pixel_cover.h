#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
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

// The least and the largest X the triangle abc reaches within the band of
// rows from `top` to `bottom` (a slab of the grid); left > right when it
// does not reach into the band.
inline void slab_reach(PixelPoint a, PixelPoint b, PixelPoint c, double top_row, double bottom_row,
                       double& left, double& right) {
  left = std::numeric_limits<double>::infinity();
  right = -std::numeric_limits<double>::infinity();
  const PixelPoint edges[3][2] = {{a, b}, {b, c}, {c, a}};
  for (const auto& edge : edges) {
    const PixelPoint& p = edge[0];
    const PixelPoint& q = edge[1];
    const double top = std::max(top_row, std::min(p.y, q.y));
    const double bottom = std::min(bottom_row, std::max(p.y, q.y));
    if (top > bottom) continue;
    for (double y : {top, bottom}) {
      const double x = p.y == q.y ? p.x : p.x + (q.x - p.x) * ((y - p.y) / (q.y - p.y));
      const double x_other = p.y == q.y ? q.x : x;
      left = std::min(left, std::min(x, x_other));
      right = std::max(right, std::max(x, x_other));
    }
  }
}

// The side of the square tiles a grid is judged in, to pass over a tile
// where drawing one more triangle can change nothing.
inline constexpr std::size_t kTileSide = 8;

// Calls `touch(column, row)` once for every pixel cell of a `width` by
// `height` grid (cell (0, 0) spans [0, 1) x [0, 1)) that the triangle abc
// touches, however thin it is: along each row the cells from the least to
// the largest X the triangle reaches within that row's band. A triangle of
// zero area (a line, a point) touches the cells its line crosses. Corners
// outside the grid are clipped. The cells of a tile for which
// `unchanged(tile_column, tile_row)` holds are passed over (the caller's
// promise that touching them would change nothing), and `touched(tile_column,
// tile_row)` follows every tile some of whose cells were touched, once the
// band of rows it lies in is done. A band whose every tile is unchanged is
// passed over as a whole, so that a triangle over a settled grid costs a few
// steps per band, not one per cell.
template <typename Unchanged, typename Touch, typename Touched>
void cover_triangle(PixelPoint a, PixelPoint b, PixelPoint c, std::size_t width, std::size_t height,
                    Unchanged unchanged, Touch touch, Touched touched) {
  const double low_y = std::min(a.y, std::min(b.y, c.y));
  const double high_y = std::max(a.y, std::max(b.y, c.y));
  const double first = std::max(0.0, std::floor(low_y));
  const double last = std::min(static_cast<double>(height) - 1, std::floor(high_y));
  if (!(first <= last)) return;
  const auto side = static_cast<double>(kTileSide);
  const double widest = static_cast<double>(width) - 1;
  const auto first_row = static_cast<std::size_t>(first);
  const auto last_row = static_cast<std::size_t>(last);
  for (std::size_t band = first_row / kTileSide * kTileSide; band <= last_row; band += kTileSide) {
    const std::size_t from_row = std::max(first_row, band);
    const std::size_t to_row = std::min(last_row, band + kTileSide - 1);
    double left = 0;
    double right = 0;
    slab_reach(a, b, c, static_cast<double>(from_row), static_cast<double>(to_row + 1), left,
               right);
    if (!(left <= right)) continue;
    const double left_cell = std::max(0.0, std::floor(left));
    const double right_cell = std::min(widest, std::floor(right));
    if (left_cell > right_cell) continue;
    const std::size_t tile_row = band / kTileSide;
    const auto first_tile = static_cast<std::size_t>(left_cell / side);
    const auto last_tile = static_cast<std::size_t>(right_cell / side);
    bool any = false;
    for (std::size_t tile = first_tile; tile <= last_tile && !any; ++tile) {
      any = !unchanged(tile, tile_row);
    }
    if (!any) continue;
    std::size_t lowest = last_tile + 1;
    std::size_t highest = 0;
    for (std::size_t row = from_row; row <= to_row; ++row) {
      slab_reach(a, b, c, static_cast<double>(row), static_cast<double>(row + 1), left, right);
      if (!(left <= right)) continue;
      const auto from = static_cast<std::size_t>(std::max(0.0, std::floor(left)));
      const double to_cell = std::min(widest, std::floor(right));
      if (to_cell < 0 || static_cast<double>(from) > to_cell) continue;
      const auto to = static_cast<std::size_t>(to_cell);
      for (std::size_t tile = from / kTileSide; tile <= to / kTileSide; ++tile) {
        if (unchanged(tile, tile_row)) continue;
        lowest = std::min(lowest, tile);
        highest = std::max(highest, tile);
        const std::size_t start = std::max(from, tile * kTileSide);
        const std::size_t end = std::min(to, tile * kTileSide + kTileSide - 1);
        for (std::size_t column = start; column <= end; ++column) {
          touch(column, row);
        }
      }
    }
    for (std::size_t tile = lowest; tile <= highest; ++tile) touched(tile, tile_row);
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
      : width_(width),
        height_(height),
        left_(left),
        top_(top),
        codes_(width * height, 0),
        tiles_across_((width + kTileSide - 1) / kTileSide),
        full_(tiles_across_ * ((height + kTileSide - 1) / kTileSide), 0) {}

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  // Relative to the grid's own corner.
  PixelPoint local(PixelPoint p) const { return {p.x - left_, p.y - top_}; }

  std::uint8_t& at(std::size_t column, std::size_t row) { return codes_[row * width_ + column]; }
  // Sets `bit` in every cell the triangle touches, passing over the tiles
  // whose every cell has it already.
  void mark(PixelPoint a, PixelPoint b, PixelPoint c, std::uint8_t bit) {
    if (repeats_[std::countr_zero(bit) & 7].repeats(a, b, c, bit)) return;
    cover_triangle(
        local(a), local(b), local(c), width_, height_,
        [&](std::size_t tile, std::size_t tile_row) {
          return (full_[tile_row * tiles_across_ + tile] & bit) != 0;
        },
        [&](std::size_t column, std::size_t row) { at(column, row) |= bit; },
        [&](std::size_t tile, std::size_t tile_row) { settle(tile, tile_row, bit); });
  }
  // Path data of the cells whose code, masked, equals `wanted`: one
  // rectangle per run.
  std::string runs(std::uint8_t mask, std::uint8_t wanted) const;

 private:
  std::size_t width_;
  std::size_t height_;
  double left_;
  double top_;
  // Notes the bit as full in the tile when every cell of the tile has it.
  void settle(std::size_t tile, std::size_t tile_row, std::uint8_t bit) {
    const std::size_t rows = std::min(kTileSide, height_ - tile_row * kTileSide);
    const std::size_t columns = std::min(kTileSide, width_ - tile * kTileSide);
    for (std::size_t row = 0; row < rows; ++row) {
      const std::uint8_t* cell = &codes_[(tile_row * kTileSide + row) * width_ + tile * kTileSide];
      for (std::size_t column = 0; column < columns; ++column) {
        if ((cell[column] & bit) == 0) return;
      }
    }
    full_[tile_row * tiles_across_ + tile] |= bit;
  }

  std::vector<std::uint8_t> codes_;
  std::size_t tiles_across_;
  // For each tile, the bits every one of its cells has.
  std::vector<std::uint8_t> full_;
  // One for each bit: the outline is drawn between the triangles.
  std::array<RepeatFilter, 8> repeats_;
};

}  // namespace trivert
