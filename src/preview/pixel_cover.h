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

#include "preview/column_bands.h"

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

// std::floor(x) (but for the sign of a zero), by two conversions where x
// lies within a grid, as nearly every place asked about does.
inline double floor_of(double x) {
  if (!(x >= 0 && x < 0x1p52)) return std::floor(x);
  return static_cast<double>(static_cast<std::int64_t>(x));
}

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

// The cells of one row that the triangle abc touches: from the least to the
// largest X it reaches within the row's band, clipped to a grid `width`
// cells wide; false when it touches none there. Every way of covering a
// triangle takes a row's cells from here.
inline bool row_cells(PixelPoint a, PixelPoint b, PixelPoint c, std::size_t row, std::size_t width,
                      std::size_t& from, std::size_t& to) {
  double left = 0;
  double right = 0;
  slab_reach(a, b, c, static_cast<double>(row), static_cast<double>(row + 1), left, right);
  if (!(left <= right)) return false;
  const double first = std::max(0.0, floor_of(left));
  const double last = std::min(static_cast<double>(width) - 1, floor_of(right));
  if (last < 0 || first > last) return false;
  from = static_cast<std::size_t>(first);
  to = static_cast<std::size_t>(last);
  return true;
}

// The side of the square tiles a grid is judged in, to pass over a tile
// where drawing one more triangle can change nothing.
inline constexpr std::size_t kTileSide = 8;

// Which tiles of one band of rows: bit t for the tile in column t. A grid is
// at most kWidestGrid cells wide, so that a band's tiles fit one word.
using TileMask = std::uint64_t;
inline constexpr std::size_t kWidestGrid = 64 * kTileSide;

// The tiles from `first` to `last` (at most 63).
inline TileMask tile_span(std::size_t first, std::size_t last) {
  return (~TileMask{0} >> (63 - last)) & (~TileMask{0} << first);
}

// Calls touch(first, last) once for each run of neighbouring tiles of
// `open` among the cells from `from` to `to` of one row, with the cells of
// the run; gives the tiles it called for.
template <typename Touch>
TileMask touch_open_runs(TileMask open, std::size_t from, std::size_t to, Touch touch) {
  TileMask left_open = open & tile_span(from / kTileSide, to / kTileSide);
  const TileMask reached = left_open;
  while (left_open != 0) {
    const auto start_tile = static_cast<std::size_t>(std::countr_zero(left_open));
    const auto end_tile =
        start_tile + static_cast<std::size_t>(std::countr_one(left_open >> start_tile)) - 1;
    touch(std::max(from, start_tile * kTileSide),
          std::min(to, end_tile * kTileSide + kTileSide - 1));
    left_open &= ~tile_span(start_tile, end_tile);
  }
  return reached;
}

// The cells a triangle reaches within bands of rows, found with one
// division an edge rather than two a band, and widened past the rounding of
// either way of finding them, so that they hold the cells slab_reach finds
// for every row of the band. The slopes are found when a band first asks:
// most triangles over a settled grid never do. A triangle with a corner that
// is no finite number reaches the whole width.
class BandReach {
 public:
  BandReach(PixelPoint a, PixelPoint b, PixelPoint c, std::size_t width, std::size_t height)
      : width_(width) {
    const double low_x = std::min(a.x, std::min(b.x, c.x));
    const double high_x = std::max(a.x, std::max(b.x, c.x));
    slack_ = 1e-9 * (1 + std::max(std::fabs(low_x), std::fabs(high_x)) + (high_x - low_x));
    whole_ = !std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y + slack_);
    left_ = whole_ ? -std::numeric_limits<double>::infinity() : low_x;
    right_ = whole_ ? std::numeric_limits<double>::infinity() : high_x;
    corners_ = {a, b, c};
    const double low_y = std::min(a.y, std::min(b.y, c.y));
    const double high_y = std::max(a.y, std::max(b.y, c.y));
    const double first = std::max(0.0, floor_of(low_y));
    const double last = std::min(static_cast<double>(height) - 1, floor_of(high_y));
    rows_ = first <= last;
    first_row_ = rows_ ? static_cast<std::size_t>(first) : 0;
    last_row_ = rows_ ? static_cast<std::size_t>(last) : 0;
  }

  // The rows the triangle reaches, from `first` to `last`; false when none
  // lies within the grid.
  bool rows(std::size_t& first, std::size_t& last) const {
    first = first_row_;
    last = last_row_;
    return rows_;
  }

  // The columns of the bounding box, from `first` to `last`; false when
  // none lies within the grid.
  bool columns(std::size_t& first, std::size_t& last) const {
    return span(left_, right_, first, last);
  }

  // The tiles of the bounding box, from `first` to `last`; false when none
  // lies within the grid.
  bool box(std::size_t& first, std::size_t& last) const {
    if (!columns(first, last)) return false;
    first /= kTileSide;
    last /= kTileSide;
    return true;
  }

  // Of the rows from `top` to `bottom`, those the triangle reaches (from
  // `top` to `bottom` again), and the cells from `from` to `to` it reaches
  // within them; false when it reaches none within the grid.
  bool cells(std::size_t& top, std::size_t& bottom, std::size_t& from, std::size_t& to) const {
    top = std::max(top, first_row_);
    bottom = std::min(bottom, last_row_);
    if (!rows_ || top > bottom) return false;
    double left = -std::numeric_limits<double>::infinity();
    double right = std::numeric_limits<double>::infinity();
    if (!whole_) {
      std::swap(left, right);
      if (!sloped_) find_slopes();
      const auto top_y = static_cast<double>(top);
      const auto bottom_y = static_cast<double>(bottom + 1);
      for (const Edge& edge : edges_) {
        const double from_y = std::max(top_y, edge.p.y);
        const double to_y = std::min(bottom_y, edge.q.y);
        if (from_y > to_y) continue;
        const bool level = !(edge.p.y < edge.q.y);
        const double x_from = level ? edge.p.x : edge.p.x + (from_y - edge.p.y) * edge.slope;
        const double x_to = level ? edge.q.x : edge.p.x + (to_y - edge.p.y) * edge.slope;
        left = std::min(left, std::min(x_from, x_to));
        right = std::max(right, std::max(x_from, x_to));
      }
    }
    return span(left, right, from, to);
  }

 private:
  bool span(double left, double right, std::size_t& first, std::size_t& last) const {
    const double from = std::max(0.0, floor_of(left - slack_));
    const double to = std::min(static_cast<double>(width_) - 1, floor_of(right + slack_));
    if (!(from <= to)) return false;
    first = static_cast<std::size_t>(from);
    last = static_cast<std::size_t>(to);
    return true;
  }

  void find_slopes() const {
    const std::array<std::array<PixelPoint, 2>, 3> ends{
        {{corners_[0], corners_[1]}, {corners_[1], corners_[2]}, {corners_[2], corners_[0]}}};
    for (std::size_t i = 0; i < 3; ++i) {
      const bool down = ends[i][0].y <= ends[i][1].y;
      const PixelPoint& p = down ? ends[i][0] : ends[i][1];
      const PixelPoint& q = down ? ends[i][1] : ends[i][0];
      edges_[i] = {p, q, p.y < q.y ? (q.x - p.x) / (q.y - p.y) : 0};
    }
    sloped_ = true;
  }

  struct Edge {
    PixelPoint p;  // the upper end
    PixelPoint q;
    double slope;  // X per row
  };
  std::size_t width_;
  double slack_ = 0;
  bool whole_ = false;
  double left_ = 0;
  double right_ = 0;
  std::array<PixelPoint, 3> corners_{};
  bool rows_ = false;
  std::size_t first_row_ = 0;
  std::size_t last_row_ = 0;
  mutable bool sloped_ = false;
  mutable std::array<Edge, 3> edges_{};
};

// Visits every pixel cell of a `width` (at most kWidestGrid) by `height` grid
// (cell (0, 0) spans [0, 1) x [0, 1)) that the triangle abc touches, however
// thin it is: along each row the cells from the least to the largest X the
// triangle reaches within that row's band. A triangle of zero area (a line,
// a point) touches the cells its line crosses. Corners outside the grid are
// clipped. The canvas is asked, once per band of kTileSide rows, which of
// the tiles the triangle may reach there can change:
//   rough(tile_row, first, last, reach): among the tiles from `first` to
//     `last` (those of the triangle's bounding box), a few that may change,
//     or none, which passes over the band at once: a cheap first answer,
//     which may ask `reach` (the triangle's BandReach) where it reaches;
//   open(tile_row, rows, from, to, reach): the tiles of the cells from
//     `from` to `to` (those the triangle reaches in the band, within the
//     band's rows from rows[0] to rows[1]) that may change;
// the cells of the other tiles are passed over (the canvas's promise that
// touching them would change nothing). Before them
//   next_band(from, to, reach): the first band from `from` to `to` where
//     some tile may change, or to + 1 when none may: the bands it passes
//     over are never asked about;
// and within a band
//   open_in_row(row, open, from, to): of the open tiles, those where the
//     row's cells from `from` to `to` (the band's) may change: the rows
//     that have none are passed over. Then
//   touch(row, from, to): the cells from `from` to `to` of one row;
//   touched(tile_row, tiles): the tiles some of whose cells were touched,
//     once their band is done.
// So a triangle over a settled grid costs a few word operations per band.
template <typename Canvas>
void cover_triangle(PixelPoint a, PixelPoint b, PixelPoint c, std::size_t width, std::size_t height,
                    Canvas& canvas) {
  const BandReach reach(a, b, c, width, height);
  std::size_t first_row = 0;
  std::size_t last_row = 0;
  std::size_t box_first = 0;
  std::size_t box_last = 0;
  if (!reach.rows(first_row, last_row) || !reach.box(box_first, box_last)) return;
  const std::size_t last_tile_row = last_row / kTileSide;
  for (std::size_t tile_row = canvas.next_band(first_row / kTileSide, last_tile_row, reach);
       tile_row <= last_tile_row; tile_row = canvas.next_band(tile_row + 1, last_tile_row, reach)) {
    const std::size_t band = tile_row * kTileSide;
    if (canvas.rough(tile_row, box_first, box_last, reach) == 0) continue;
    std::array<std::size_t, 2> rows{band, band + kTileSide - 1};
    std::size_t first_cell = 0;
    std::size_t last_cell = 0;
    if (!reach.cells(rows[0], rows[1], first_cell, last_cell)) continue;
    const TileMask open = canvas.open(tile_row, rows, first_cell, last_cell, reach);
    if (open == 0) continue;
    TileMask touched = 0;
    for (std::size_t row = rows[0]; row <= rows[1]; ++row) {
      const TileMask row_open = canvas.open_in_row(row, open, first_cell, last_cell);
      std::size_t from = 0;
      std::size_t to = 0;
      if (row_open == 0 || !row_cells(a, b, c, row, width, from, to)) continue;
      touched |= touch_open_runs(row_open, from, to, [&](std::size_t first, std::size_t last) {
        canvas.touch(row, first, last);
      });
    }
    if (touched != 0) canvas.touched(tile_row, touched);
  }
}

// Calls `visit(tile)` for every tile of the mask, in order.
template <typename Visit>
void for_each_tile(TileMask tiles, Visit visit) {
  for (; tiles != 0; tiles &= tiles - 1) visit(static_cast<std::size_t>(std::countr_zero(tiles)));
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
    const std::array<double, 6> now{a.x, a.y, b.x, b.y, c.x, c.y};
    if (asked_ && code == code_ && near(now) && same_eighths(now)) return true;
    asked_ = true;
    code_ = code;
    last_ = now;
    last_known_ = false;
    return false;
  }

 private:
  // False when some coordinate lies more than an eighth from the last
  // one's, which then rounds to another eighth: two that round to one lie
  // at most an eighth apart, and the difference of their exact eighths,
  // rounded, is then at most 1. Most triangles are told apart here.
  bool near(const std::array<double, 6>& now) const {
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (std::fabs(now[i] * 8 - last_[i] * 8) > 1) return false;
    }
    return true;
  }

  bool same_eighths(const std::array<double, 6>& now) {
    if (!last_known_) {
      for (std::size_t i = 0; i < last_.size(); ++i) last_eighths_[i] = eighths(last_[i]);
      last_known_ = true;
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (!(eighths(now[i]) == last_eighths_[i])) return false;
    }
    return true;
  }

  // std::round(x * 8) (but for the sign of a zero), without a call: the
  // whole part is exact and the rest below 1 for any picture coordinate.
  static double eighths(double x) {
    const double v = x * 8;
    if (!(std::fabs(v) < 0x1p52)) return std::round(v);
    const auto whole = static_cast<double>(static_cast<std::int64_t>(v));
    const double rest = v - whole;
    return whole + static_cast<double>(rest >= 0.5) - static_cast<double>(rest <= -0.5);
  }

  bool asked_ = false;
  std::uint8_t code_ = 0;
  std::array<double, 6> last_{};
  // The eighths of last_, once a triangle near it asked.
  bool last_known_ = false;
  std::array<double, 6> last_eighths_{};
};

// The cells of one view, each holding a small code (0 for none): memory of
// one byte a pixel, whatever the number of triangles drawn into it, at most
// kWidestGrid wide (a wider grid is cut there). Written out as runs of equal
// codes along each row, as SVG path data in the picture's own coordinates.
// Raises nothing but std::bad_alloc.
class PixelCodes {
 public:
  PixelCodes(std::size_t width, std::size_t height, double left, double top);

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  // Relative to the grid's own corner.
  PixelPoint local(PixelPoint p) const { return {p.x - left_, p.y - top_}; }

  std::uint8_t& at(std::size_t column, std::size_t row) { return codes_[row * width_ + column]; }
  std::uint8_t at(std::size_t column, std::size_t row) const {
    return codes_[row * width_ + column];
  }
  std::uint8_t* row(std::size_t row) { return codes_.data() + row * width_; }
  const std::uint8_t* row(std::size_t row) const { return codes_.data() + row * width_; }
  // Sets `bit` (one bit) in every cell the triangle touches, passing over the
  // tiles whose every cell has it already, and the bands and tiles where
  // every cell the triangle may reach has it. What is left to set is told
  // by the cells it set itself, not by bits written through at() or row().
  void mark(PixelPoint a, PixelPoint b, PixelPoint c, std::uint8_t bit) {
    if (kept_ && !(within(a) && within(b) && within(c))) let_go();
    Layer& layer = layers_[static_cast<std::size_t>(std::countr_zero(bit) & 7)];
    // Once every cell has the bit, a mark costs no more than this.
    if (layer.unfilled_tiles != 0) mark(layer, {a, b, c}, bit);
  }
  // Takes it that every triangle marked from now on has its corners within
  // the rectangle from `low` to `high` (the picture's coordinates), so that
  // a tile is full once its cells that such triangles can touch are. A corner
  // outside it ends that: every cell counts again.
  void keep_within(PixelPoint low, PixelPoint high);
  // Path data of the cells whose code, masked, equals `wanted`: one
  // rectangle per run.
  std::string runs(std::uint8_t mask, std::uint8_t wanted) const;

 private:
  class Marking;

  // What the marks of one bit have done.
  struct Layer {
    // For each tile, the cells marked with the bit: bit 8 * r + c for the
    // cell in row r and column c of the tile. Made on the first mark.
    std::vector<std::uint64_t> cells;
    // For each band, the tiles some of whose cells within reach_ lack the
    // bit, and how many such tiles there are: a bit every cell has costs
    // nothing more.
    std::vector<TileMask> unfilled;
    std::size_t unfilled_tiles = 0;
    // Where cells within reach_ lack the bit, by column and band. Made on
    // the first mark, on a grid of at most 64 bands.
    ColumnBands lacking{0};
    bool by_columns = false;
    // The outline is drawn between the triangles.
    RepeatFilter repeats;
  };

  // Counts every cell again, for a corner outside the rectangle kept to.
  void let_go();
  // The part of mark() for a bit some cell lacks.
  void mark(Layer& layer, const std::array<PixelPoint, 3>& corners, std::uint8_t bit);
  // Judges the layer's tiles and columns afresh.
  void settle(Layer& layer);
  // Notes what the layer's cells in the tile now have: whether it is full,
  // and which of its columns lack the bit in the band.
  void settle(Layer& layer, std::size_t tile, std::size_t tile_row);
  // Judges every tile afresh for every bit.
  void settle_all();
  // The cells of the tile within reach_ that lack the layer's bit.
  std::uint64_t lacking(const Layer& layer, std::size_t index) const {
    return reach_cells_[index] & ~(layer.cells.empty() ? 0 : layer.cells[index]);
  }
  bool within(PixelPoint p) const {
    return p.x >= low_.x && p.x <= high_.x && p.y >= low_.y && p.y <= high_.y;
  }

  std::size_t width_;
  std::size_t height_;
  double left_;
  double top_;
  std::size_t tiles_across_;
  std::size_t tile_rows_;
  std::vector<std::uint8_t> codes_;
  std::array<Layer, 8> layers_;
  // The cells triangles may touch: first and last column, first and last
  // row; the same for each tile, as a Layer's cells; and the rectangle
  // their corners keep to while `kept_` holds.
  std::array<std::size_t, 4> reach_{};
  std::vector<std::uint64_t> reach_cells_;
  bool kept_ = false;
  PixelPoint low_{};
  PixelPoint high_{};
};

}  // namespace trivert
