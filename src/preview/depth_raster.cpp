#include "preview/depth_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace trivert {
namespace {

constexpr std::size_t kBlockSide = DepthRaster::kBlockTiles * kTileSide;
constexpr double kFarthest = -std::numeric_limits<double>::infinity();
constexpr std::size_t kBlockCells = DepthRaster::kBlockTiles * DepthRaster::kBlockTiles;

// The centre of a column or a row, the same as static_cast<double>(index) +
// 0.5, by the machine's one signed conversion rather than the steps an
// unsigned one takes: an index of a grid is far below 2^63.
double centre(std::size_t index) {
  return static_cast<double>(static_cast<std::int64_t>(index)) + 0.5;
}

}  // namespace

DepthRaster::DepthRaster(std::size_t width, std::size_t height, double left, double top,
                         double level_step, std::size_t part, std::size_t parts)
    : colours_(width, height, left, top),
      depths_(colours_.width() * colours_.height(), -std::numeric_limits<float>::infinity()),
      level_step_(level_step > 0 && std::isfinite(level_step) ? level_step : 0),
      part_(part),
      parts_(std::max<std::size_t>(parts, 1)),
      tiles_across_((colours_.width() + kTileSide - 1) / kTileSide),
      tile_rows_((colours_.height() + kTileSide - 1) / kTileSide),
      blocks_across_((tiles_across_ + kBlockTiles - 1) / kBlockTiles),
      tile_floors_(blocks_across_ * ((tile_rows_ + kBlockTiles - 1) / kBlockTiles) * kBlockCells,
                   std::numeric_limits<double>::infinity()),
      unfinished_(tile_rows_, tiles_across_ == 0 ? 0 : tile_span(0, tiles_across_ - 1)),
      block_floors_(blocks_across_ * ((tile_rows_ + kBlockTiles - 1) / kBlockTiles),
                    std::numeric_limits<double>::infinity()),
      row_least_(tile_floors_.size() * kTileSide, -std::numeric_limits<float>::infinity()),
      dirty_(block_floors_.size(), 0) {
  for (std::size_t tile_row = 0; tile_row < tile_rows_; ++tile_row) {
    for (std::size_t tile = 0; tile < tiles_across_; ++tile) {
      tile_floors_[floor_index(tile_row, tile)] = kFarthest;
    }
  }
}

// One face being drawn.
class DepthRaster::Painting {
 public:
  Painting(DepthRaster& raster, const std::array<PlacedCorner, 3>& placed, std::uint8_t colour)
      : raster_(raster), colour_(colour) {
    for (std::size_t i = 0; i < 3; ++i) at_[i] = raster.colours_.local(placed[i].at);
    const double ux = at_[1].x - at_[0].x;
    const double uy = at_[1].y - at_[0].y;
    const double vx = at_[2].x - at_[0].x;
    const double vy = at_[2].y - at_[0].y;
    const double du = placed[1].depth - placed[0].depth;
    const double dv = placed[2].depth - placed[0].depth;
    const double det = ux * vy - uy * vx;
    plane_ = std::fabs(det) > 1e-9;
    gx_ = plane_ ? (du * vy - dv * uy) / det : 0;
    gy_ = plane_ ? (dv * ux - du * vx) / det : 0;
    mean_ = (placed[0].depth + placed[1].depth + placed[2].depth) / 3;
    base_ = plane_ ? placed[0].depth : mean_;
    nearest_ = std::max({placed[0].depth, placed[1].depth, placed[2].depth});
    farthest_ = std::min({placed[0].depth, placed[1].depth, placed[2].depth});
    // Less the level, the depth on the plane is linear, so that over the
    // face it comes nearest at a corner; a touched cell's centre lies within
    // half a cell of the face either way. (The depth kept within the face's
    // own may still come to the farthest of them.)
    const double step = raster.level_step_;
    peak_ = std::numeric_limits<double>::infinity();
    if (plane_) {
      peak_ = -peak_;
      for (const PixelPoint& corner : at_) {
        peak_ = std::max(peak_, base_ + gx_ * (corner.x - at_[0].x) + gy_ * (corner.y - at_[0].y) -
                                    step * corner.y);
      }
      peak_ += 0.5 * (std::fabs(gx_) + std::fabs(gy_ - step));
    }
    // Past the rounding of every sum a cell or a test makes of these, and
    // of a depth's rounding to float.
    const auto reach_x = static_cast<double>(raster.colours_.width() + kBlockSide);
    const auto reach_y = static_cast<double>(raster.colours_.height() + kBlockSide);
    slack_ =
        1e-6 * (std::fabs(base_) + std::fabs(nearest_) + std::fabs(farthest_) +
                std::fabs(gx_) * (reach_x + std::fabs(at_[0].x)) +
                std::fabs(gy_) * (reach_y + std::fabs(at_[0].y)) + raster.level_step_ * reach_y) +
        1e-30;
  }

  // Draws the face: block row by block row, the bands with tiles the face
  // may change, and in them the rows where it may.
  void paint() {
    const std::size_t width = raster_.colours_.width();
    const BandReach reach(at_[0], at_[1], at_[2], width, raster_.colours_.height());
    std::size_t first_row = 0;
    std::size_t last_row = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    if (!reach.rows(first_row, last_row) || !reach.box(first, last)) return;
    for (std::size_t block_row = raster_.own_from(first_row / kBlockSide);
         block_row <= last_row / kBlockSide; block_row += raster_.parts_) {
      std::array<std::size_t, 2> rows{std::max(first_row, block_row * kBlockSide),
                                      std::min(last_row, block_row * kBlockSide + kBlockSide - 1)};
      std::array<TileMask, kBlockTiles> open{};
      if (!judge_block_row(block_row, reach, rows, open)) continue;
      for (std::size_t band = 0; band < kBlockTiles; ++band) {
        if (open[band] == 0) continue;
        const std::size_t tile_row = block_row * kBlockTiles + band;
        const std::array<std::size_t, 2> band_rows{
            std::max(rows[0], tile_row * kTileSide),
            std::min(rows[1], tile_row * kTileSide + kTileSide - 1)};
        if (band_rows[0] <= band_rows[1]) paint_band(tile_row, band_rows, reach, open[band]);
      }
    }
  }

 private:
  void touch(std::size_t row, std::size_t from, std::size_t to) {
    float* kept = &raster_.depths_[row * raster_.colours_.width()];
    std::uint8_t* colours = raster_.colours_.row(row);
    const double down = gy_ * row_offset(row);
    double x = centre(from);
    for (std::size_t column = from; column <= to; ++column, x += 1) {
      const float near = depth_of(along(x), down);
      raised_ |= TileMask{near > kept[column]} << (column / kTileSide);
      const bool wins = near >= kept[column];
      kept[column] = wins ? near : kept[column];
      colours[column] = wins ? colour_ : colours[column];
    }
  }

  // Only a tile some of whose depths rose has a new floor.
  void touched(std::size_t tile_row, TileMask tiles) {
    const TileMask raised = tiles & raised_;
    raised_ = 0;
    for_each_tile(raised, [&](std::size_t tile) {
      const double floor = raster_.tile_floor(tile, tile_row);
      raster_.tile_floors_[raster_.floor_index(tile_row, tile)] = floor;
      if (floor > kFarthest) raster_.unfinished_[tile_row] &= ~(TileMask{1} << tile);
      const std::size_t block =
          tile_row / kBlockTiles * raster_.blocks_across_ + tile / kBlockTiles;
      if (raster_.dirty_[block] == 0) raster_.dirty_blocks_.push_back(block);
      raster_.dirty_[block] = 1;
    });
  }

  // What a test over some rows needs of them, whatever the columns: the
  // most the face's depth less the level comes to down them, and the face's
  // own depths less the lowest level among them.
  struct RowBound {
    double down;
    double low;   // the face's farthest depth less the lowest level
    double high;  // the most the face comes to, its peak or its nearest depth
  };

  double row_offset(std::size_t row) const { return centre(row) - at_[0].y; }

  // The part of a cell's depth on the plane that its column gives, from the
  // cell's centre `x` (a column and a half, counted on in steps of one, so
  // exact): the face's depth at its first corner and across to the column.
  double along(double x) const { return base_ + gx_ * (x - at_[0].x); }

  // The depth a cell of the face takes, as the cell keeps it, from its
  // column's part and its row's, `gy_` times the row's offset. The sum is
  // the one the plane's depth is written as, left to right, so that parts
  // found once a column or once a row give the same depth to the last bit.
  float depth_of(double along, double down) const {
    double depth = mean_;
    if (plane_) depth = std::clamp(along + down, farthest_, nearest_);
    return static_cast<float>(depth);
  }

  // Whether some cell of one row of a tile would take the face's depth,
  // from the columns' parts (`count` of them, from the tile's first column
  // the face reaches) and the row's. Along a row the depth a cell takes
  // never turns back, as every step that makes it keeps the order of the
  // columns (or turns it round, for a slope to the left), rounding
  // included; so it comes nearest at the one end or the other, as the
  // slope says (a cell whose depth is no number takes nothing), and where
  // the farthest kept depth of the tile's row is nearer than that, no cell
  // takes it.
  bool takes_any(float least, const float* kept, const double* alongs, std::size_t count,
                 double down) const {
    if (depth_of(alongs[gx_ < 0 ? 0 : count - 1], down) < least) return false;
    bool takes = false;
    for (std::size_t column = 0; column < count; ++column) {
      takes |= depth_of(alongs[column], down) >= kept[column];
    }
    return takes;
  }

  // Draws the rows of one band in the open tiles. Each row's cells are
  // those row_cells gives, as for the flat views; only the rows and tiles
  // where some cell the face may reach would take its depth are visited.
  void paint_band(std::size_t tile_row, std::array<std::size_t, 2> rows, const BandReach& reach,
                  TileMask open) {
    std::array<std::size_t, 2> columns{};
    if (!reach.cells(rows[0], rows[1], columns[0], columns[1])) return;
    open &= tile_span(columns[0] / kTileSide, columns[1] / kTileSide);
    if (open == 0) return;
    // For each open tile, the rows (bit r for the band's row r) where it may
    // take the face's depth.
    std::array<std::uint8_t, 64> taking_rows{};
    unsigned any_rows = 0;
    const std::size_t width = raster_.colours_.width();
    const double top_centre = centre(rows[0]);
    for_each_tile(open, [&](std::size_t tile) {
      const float* least = &raster_.row_least_[raster_.floor_index(tile_row, tile) * kTileSide];
      const std::size_t first = std::max(columns[0], tile * kTileSide);
      const std::size_t count = std::min(columns[1], tile * kTileSide + kTileSide - 1) + 1 - first;
      // Each column's part, found once for all the tile's rows.
      std::array<double, kTileSide> alongs{};
      double x = centre(first);
      for (std::size_t column = 0; column < count; ++column, x += 1) alongs[column] = along(x);
      unsigned bits = 0;
      double y = top_centre;
      for (std::size_t row = rows[0]; row <= rows[1]; ++row, y += 1) {
        const std::size_t r = row % kTileSide;
        if (takes_any(least[r], &raster_.depths_[row * width + first], alongs.data(), count,
                      gy_ * (y - at_[0].y))) {
          bits |= 1U << r;
        }
      }
      taking_rows[tile] = static_cast<std::uint8_t>(bits);
      any_rows |= bits;
    });
    TileMask touched_tiles = 0;
    for (std::size_t row = rows[0]; row <= rows[1] && any_rows != 0; ++row) {
      if ((any_rows >> (row % kTileSide) & 1U) == 0) continue;
      TileMask taking = 0;
      for_each_tile(open, [&](std::size_t tile) {
        taking |= TileMask{(taking_rows[tile] >> (row % kTileSide) & 1U) != 0} << tile;
      });
      std::size_t from = 0;
      std::size_t to = 0;
      if (!row_cells(at_[0], at_[1], at_[2], row, width, from, to)) continue;
      touched_tiles |= touch_open_runs(
          taking, from, to, [&](std::size_t first, std::size_t last) { touch(row, first, last); });
    }
    if (touched_tiles != 0) touched(tile_row, touched_tiles);
  }

  // Judges the tiles of one block row, over its rows the face reaches, into
  // the tiles of each band it may change; false when it reaches none. First
  // each block the face reaches by its peak alone; then the blocks left over
  // the cells it reaches in the block row; then the finished tiles of the
  // blocks left, band by band, over the same columns. Unfinished tiles it
  // reaches are open.
  bool judge_block_row(std::size_t block_row, const BandReach& reach,
                       std::array<std::size_t, 2>& rows,
                       std::array<TileMask, kBlockTiles>& open) const {
    // Nearly every block row has a block or an unfinished tile the face may
    // change, so its reach is found first, and only the blocks within it
    // are judged.
    std::size_t from = 0;
    std::size_t to = 0;
    if (!reach.cells(rows[0], rows[1], from, to)) return false;
    const std::size_t first_band = block_row * kBlockTiles;
    const std::size_t bands = std::min(kBlockTiles, raster_.tile_rows_ - first_band);
    const TileMask* unfinished = &raster_.unfinished_[first_band];
    const TileMask within = tile_span(from / kTileSide, to / kTileSide);
    for (std::size_t band = 0; band < bands; ++band) open[band] = unfinished[band] & within;
    const double lowest_level = raster_.level_step_ * centre(rows[0]);
    // The slack added once to the bound rather than to each test, which
    // only moves the rounding of a sum far below it.
    const double top =
        std::min(std::max(peak_, farthest_ - lowest_level), nearest_ - lowest_level) + slack_;
    const double* floors = &raster_.block_floors_[block_row * raster_.blocks_across_];
    std::uint64_t near = 0;
    const std::size_t last_block = to / kBlockSide;
    for (std::size_t block = from / kBlockSide; block <= last_block; ++block) {
      near |= std::uint64_t{!(top < floors[block])} << block;
    }
    if (near == 0) return true;
    // Only the bands the face reaches; their bounds once a block asks.
    const std::size_t reached_first = rows[0] / kTileSide - first_band;
    const std::size_t reached_last = rows[1] / kTileSide - first_band;
    std::array<RowBound, kBlockTiles> bounds{};
    bool bounded = false;
    const RowBound whole = row_bound(rows);
    for_each_tile(near, [&](std::size_t block) {
      const std::array<std::size_t, 2> columns{std::max(from, block * kBlockSide),
                                               std::min(to, block * kBlockSide + kBlockSide - 1)};
      if (columns[0] > columns[1] || hidden(columns, whole, floors[block])) return;
      if (!bounded) {
        for (std::size_t band = reached_first; band <= reached_last; ++band) {
          const std::size_t top_row = (first_band + band) * kTileSide;
          RowBound& bound = bounds[band] =
              row_bound({std::max(rows[0], top_row), std::min(rows[1], top_row + kTileSide - 1)});
          bound.low += slack_;
          bound.high += slack_;
        }
        bounded = true;
      }
      const std::size_t tile = block * kBlockTiles;
      const TileMask tiles =
          tile_span(tile, std::min(tile + kBlockTiles, raster_.tiles_across_) - 1) & within;
      // The face's depth at its first corner and across each tile's
      // columns, and the slack, added once rather than in each test (which
      // only moves the rounding of a sum far below the slack).
      std::array<double, kBlockTiles> across{};
      for (std::size_t column = 0; column < kBlockTiles; ++column) {
        const std::size_t each = tile + column;
        across[column] = base_ + slack_ +
                         reach_across({std::max(from, each * kTileSide),
                                       std::min(to, each * kTileSide + kTileSide - 1)});
      }
      // The tiles of a block lie side by side, so that these few tests run
      // straight through; a tile the face does not reach is masked off after.
      const double* tile_floors =
          &raster_.tile_floors_[(block_row * raster_.blocks_across_ + block) * kBlockCells];
      for (std::size_t band = reached_first; band <= reached_last; ++band) {
        const RowBound& bound = bounds[band];
        const double* floors_here = &tile_floors[band * kBlockTiles];
        unsigned near_tiles = 0;
        for (std::size_t column = 0; column < kBlockTiles; ++column) {
          const double ceiling = clamped(across[column] + bound.down, bound);
          near_tiles |= unsigned{!(ceiling < floors_here[column])} << column;
        }
        open[band] |= (TileMask{near_tiles} << tile) & tiles;
      }
    });
    return true;
  }

  // Whether a depth less the level that comes at most to `ceiling` lies
  // behind a floor (infinite: no cell to judge), past rounding: the floor
  // is already lowered past its own.
  bool beneath(double ceiling, double floor) const {
    return floor == std::numeric_limits<double>::infinity() || ceiling + slack_ < floor;
  }

  // A depth less the level kept within a band's bounds (slack included).
  static double clamped(double depth, const RowBound& band) {
    return std::min(std::max(depth, band.low), band.high);
  }

  RowBound row_bound(const std::array<std::size_t, 2>& rows) const {
    const double y0 = centre(rows[0]);
    const double y1 = centre(rows[1]);
    const double step = raster_.level_step_;
    const double lowest_level = step * y0;
    const double low = farthest_ - lowest_level;
    const double high = std::min(peak_, nearest_ - lowest_level);
    return {std::max(gy_ * (y0 - at_[0].y) - step * y0, gy_ * (y1 - at_[0].y) - step * y1), low,
            low <= peak_ ? high : low};
  }

  // The most the face's depth less the level comes to across the columns
  // (first and last), besides its depth at its first corner and down the
  // rows: linear on its plane, it comes nearest at the one or the other.
  double reach_across(const std::array<std::size_t, 2>& columns) const {
    const double x0 = centre(columns[0]);
    const double x1 = centre(columns[1]);
    return std::max(gx_ * (x0 - at_[0].x), gx_ * (x1 - at_[0].x));
  }

  // The most the face's depth less the level comes to over cells of the
  // rows bound: never nearer than its nearest corner, nor than its peak, but
  // where it is kept to its farthest (and its peak is nearer than that).
  double ceiling(double across, const RowBound& rows) const {
    return clamped(base_ + across + rows.down, rows);
  }

  // Whether every cell of the columns (first and last) and of the rows
  // bound keeps a depth nearer than the face comes there, `floor` being the
  // least kept depth less the level there (infinite: no cell to judge).
  bool hidden(const std::array<std::size_t, 2>& columns, const RowBound& rows, double floor) const {
    return beneath(ceiling(reach_across(columns), rows), floor);
  }

  DepthRaster& raster_;
  std::uint8_t colour_;
  std::array<PixelPoint, 3> at_{};
  bool plane_ = false;
  double gx_ = 0;
  double gy_ = 0;
  double mean_ = 0;
  double base_ = 0;
  double nearest_ = 0;
  double farthest_ = 0;
  double slack_ = 0;
  double peak_ = 0;      // the most the depth less the level comes to over the face
  TileMask raised_ = 0;  // the tiles of this band some of whose depths rose
};

void DepthRaster::draw(const std::array<PlacedCorner, 3>& corners, std::uint8_t colour) {
  if (repeats_.repeats(corners[0].at, corners[1].at, corners[2].at, colour)) return;
  Painting(*this, corners, colour).paint();
  for (const std::size_t block : dirty_blocks_) {
    const std::size_t block_row = block / blocks_across_;
    const std::size_t first_row = block_row * kBlockTiles;
    const std::size_t first_tile = block % blocks_across_ * kBlockTiles;
    double floor = std::numeric_limits<double>::infinity();
    for (std::size_t tile_row = first_row; tile_row < std::min(first_row + kBlockTiles, tile_rows_);
         ++tile_row) {
      for (std::size_t tile = first_tile; tile < std::min(first_tile + kBlockTiles, tiles_across_);
           ++tile) {
        if ((unfinished_[tile_row] >> tile & 1) == 0) {
          floor = std::min(floor, tile_floors_[floor_index(tile_row, tile)]);
        }
      }
    }
    block_floors_[block] = floor;
    dirty_[block] = 0;
  }
  dirty_blocks_.clear();
}

void DepthRaster::take_part(const DepthRaster& other) {
  const std::size_t height = colours_.height();
  for (std::size_t block_row = other.own_from(0); block_row * kBlockSide < height;
       block_row += other.parts_) {
    const std::size_t first = block_row * kBlockSide;
    const std::size_t end = std::min(height, first + kBlockSide);
    std::copy(other.colours_.row(first), other.colours_.row(end), colours_.row(first));
  }
}

double DepthRaster::tile_floor(std::size_t tile, std::size_t tile_row) {
  const std::size_t width = colours_.width();
  const std::size_t rows = std::min(kTileSide, colours_.height() - tile_row * kTileSide);
  const std::size_t columns = std::min(kTileSide, width - tile * kTileSide);
  double floor = std::numeric_limits<double>::infinity();
  for (std::size_t row = tile_row * kTileSide; row < tile_row * kTileSide + rows; ++row) {
    const float* kept = &depths_[row * width + tile * kTileSide];
    float farthest = std::numeric_limits<float>::infinity();
    for (std::size_t column = 0; column < columns; ++column) {
      farthest = std::min(farthest, kept[column]);
    }
    row_least_[floor_index(tile_row, tile) * kTileSide + row % kTileSide] = farthest;
    floor = std::min(floor, static_cast<double>(farthest) - level(row));
  }
  // Lowered past the rounding of the sums that made it, so that a test
  // need only add the face's own slack.
  return floor - 1e-6 * std::fabs(floor);
}

}  // namespace trivert
