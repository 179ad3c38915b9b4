#include "preview/pixel_cover.h"

#include "preview/preview_error.h"
#include "preview/preview_text.h"

namespace trivert {
namespace {

void put_whole(std::string& text, double value) {
  text += std::to_string(static_cast<long long>(std::llround(value)));
}

}  // namespace

void put_tenth(std::string& text, double value) {
  if (!(std::fabs(value) < 1e9)) {
    throw PreviewError("a coordinate of the picture is out of its range: " + number_text(value));
  }
  const long long tenths = std::llround(value * 10);
  if (tenths < 0) text += '-';
  const long long size = tenths < 0 ? -tenths : tenths;
  text += std::to_string(size / 10);
  if (size % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + size % 10);
  }
}

namespace {

// The cells of a tile from row `top` to `bottom` and from column `from` to
// `to` (each from 0 to kTileSide - 1, in order), as the bits of a Layer's
// word.
std::uint64_t tile_cells(std::size_t top, std::size_t bottom, std::size_t from, std::size_t to) {
  static_assert(kTileSide == 8, "a tile's cells fill one word");
  const std::uint64_t columns = (std::uint64_t{0xFF} >> (7 - to)) & (std::uint64_t{0xFF} << from);
  const std::uint64_t rows =
      (~std::uint64_t{0} >> (8 * (7 - bottom))) & (~std::uint64_t{0} << (8 * top));
  return columns * 0x0101010101010101 & rows;
}

// The columns of a tile some of whose cells are among `cells`.
std::uint64_t columns_of(std::uint64_t cells) {
  cells |= cells >> 32;
  cells |= cells >> 16;
  cells |= cells >> 8;
  return cells & 0xFF;
}

// A column's bands fill one word.
constexpr std::size_t kMostBands = 64;
static_assert(ColumnBands::kGroup == kTileSide, "the columns are grouped by tiles");

}  // namespace

PixelCodes::PixelCodes(std::size_t width, std::size_t height, double left, double top)
    : width_(std::min(width, kWidestGrid)),
      height_(height),
      left_(left),
      top_(top),
      tiles_across_((width_ + kTileSide - 1) / kTileSide),
      tile_rows_((height_ + kTileSide - 1) / kTileSide),
      codes_(width_ * height_, 0),
      reach_cells_(tiles_across_ * tile_rows_, 0) {
  reach_ = {0, width_ - 1, 0, height_ - 1};
  for (Layer& layer : layers_) layer.unfilled.assign(tile_rows_, 0);
  settle_all();
}

void PixelCodes::keep_within(PixelPoint low, PixelPoint high) {
  const PixelPoint from = local(low);
  const PixelPoint to = local(high);
  // Widened past the rounding of the cells a triangle is found to reach, and
  // kept within the grid: more cells than can be touched is no harm.
  const auto slack = [](double value) { return 1e-9 * (1 + std::fabs(value)); };
  const std::array<double, 4> reach{
      std::floor(from.x - slack(from.x)), std::floor(to.x + slack(to.x)),
      std::floor(from.y - slack(from.y)), std::floor(to.y + slack(to.y))};
  if (width_ == 0 || height_ == 0 || !(reach[0] <= reach[1] && reach[2] <= reach[3])) return;
  const std::array<double, 4> last{static_cast<double>(width_ - 1), static_cast<double>(width_ - 1),
                                   static_cast<double>(height_ - 1),
                                   static_cast<double>(height_ - 1)};
  for (std::size_t i = 0; i < 4; ++i) {
    reach_[i] = static_cast<std::size_t>(std::clamp(reach[i], 0.0, last[i]));
  }
  kept_ = true;
  low_ = low;
  high_ = high;
  settle_all();
}

void PixelCodes::settle_all() {
  for (std::size_t tile_row = 0; tile_row < tile_rows_; ++tile_row) {
    const std::size_t first_row = std::max(tile_row * kTileSide, reach_[2]);
    const std::size_t last_row = std::min(tile_row * kTileSide + kTileSide - 1, reach_[3]);
    for (std::size_t tile = 0; tile < tiles_across_; ++tile) {
      const std::size_t first = std::max(tile * kTileSide, reach_[0]);
      const std::size_t last = std::min(tile * kTileSide + kTileSide - 1, reach_[1]);
      reach_cells_[tile_row * tiles_across_ + tile] =
          first_row > last_row || first > last
              ? 0
              : tile_cells(first_row % kTileSide, last_row % kTileSide, first % kTileSide,
                           last % kTileSide);
    }
  }
  for (Layer& layer : layers_) settle(layer);
}

void PixelCodes::settle(Layer& layer) {
  layer.unfilled_tiles = 0;
  for (std::size_t tile_row = 0; tile_row < tile_rows_; ++tile_row) {
    TileMask& mask = layer.unfilled[tile_row];
    mask = 0;
    for (std::size_t tile = 0; tile < tiles_across_; ++tile) {
      const std::uint64_t lacks = lacking(layer, tile_row * tiles_across_ + tile);
      if (lacks == 0) continue;
      mask |= TileMask{1} << tile;
      ++layer.unfilled_tiles;
    }
  }
  if (!layer.by_columns) return;
  for (std::size_t column = 0; column < tiles_across_ * kTileSide; ++column) {
    std::uint64_t bands = 0;
    for (std::size_t tile_row = 0; tile_row < tile_rows_; ++tile_row) {
      const std::uint64_t lacks =
          lacking(layer, tile_row * tiles_across_ + column / kTileSide) >> (column % kTileSide);
      if ((lacks & 0x0101010101010101) != 0) bands |= std::uint64_t{1} << tile_row;
    }
    layer.lacking.assign(column, bands);
  }
  layer.lacking.rebuild();
}

// What cover_triangle asks while one bit is set.
class PixelCodes::Marking {
 public:
  Marking(PixelCodes& codes, Layer& layer, std::uint8_t bit)
      : codes_(codes), layer_(layer), bit_(bit) {}

  // The bands where the columns of the triangle's bounding box lack the
  // bit, among its rows: it touches no cell outside its BandReach box (the
  // box rough() is asked about, widened past any rounding), nor one beyond
  // reach_ while the rectangle is kept (as full() takes it). False when
  // there are none, and the triangle can change nothing.
  bool may_change(const BandReach& reach) {
    std::size_t first_row = 0;
    std::size_t last_row = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    if (!layer_.by_columns) return true;
    if (!reach.rows(first_row, last_row) || !reach.columns(first, last)) return false;
    bands_ =
        layer_.lacking.among(first, last) & tile_span(first_row / kTileSide, last_row / kTileSide);
    return bands_ != 0;
  }
  std::size_t next_band(std::size_t from, std::size_t to, const BandReach& /*reach*/) const {
    if (!layer_.by_columns) return from;
    const std::uint64_t later = from < kMostBands ? bands_ & (~std::uint64_t{0} << from) : 0;
    return later == 0 ? to + 1
                      : std::min(to + 1, static_cast<std::size_t>(std::countr_zero(later)));
  }
  TileMask rough(std::size_t tile_row, std::size_t first, std::size_t last,
                 const BandReach& /*reach*/) const {
    return layer_.unfilled[tile_row] & tile_span(first, last);
  }
  // The unfilled tiles but those where every cell of the band's rows
  // between `from` and `to` has the bit: the triangle touches none but
  // those cells in the band, so it would change nothing there.
  TileMask open(std::size_t tile_row, const std::array<std::size_t, 2>& rows, std::size_t from,
                std::size_t to, const BandReach& /*reach*/) const {
    TileMask open = 0;
    const std::uint64_t* cells = &layer_.cells[tile_row * codes_.tiles_across_];
    for_each_tile(layer_.unfilled[tile_row] & tile_span(from / kTileSide, to / kTileSide),
                  [&](std::size_t tile) {
                    const std::uint64_t reached = in_tile(tile, rows[0], rows[1], from, to);
                    if ((cells[tile] & reached) != reached) open |= TileMask{1} << tile;
                  });
    return open;
  }
  // The open tiles where some of the row's cells between `from` and `to`
  // lack the bit: the triangle touches none but those in the row.
  TileMask open_in_row(std::size_t row, TileMask open, std::size_t from, std::size_t to) const {
    TileMask lacking = 0;
    const std::size_t first = row / kTileSide * codes_.tiles_across_;
    for_each_tile(open, [&](std::size_t tile) {
      const std::uint64_t reached = in_tile(tile, row, row, from, to);
      if ((codes_.lacking(layer_, first + tile) & reached) != 0) lacking |= TileMask{1} << tile;
    });
    return lacking;
  }
  void touch(std::size_t row, std::size_t from, std::size_t to) {
    std::uint8_t* line = codes_.row(row);
    std::uint64_t* cells = &layer_.cells[row / kTileSide * codes_.tiles_across_];
    for (std::size_t tile = from / kTileSide; tile <= to / kTileSide; ++tile) {
      const std::uint64_t reached = in_tile(tile, row, row, from, to);
      if ((cells[tile] & reached) == reached) continue;
      cells[tile] |= reached;
      const std::size_t last = std::min(to, tile * kTileSide + kTileSide - 1);
      for (std::size_t column = std::max(from, tile * kTileSide); column <= last; ++column) {
        line[column] |= bit_;
      }
    }
  }
  void touched(std::size_t tile_row, TileMask tiles) {
    for_each_tile(tiles, [&](std::size_t tile) { codes_.settle(layer_, tile, tile_row); });
  }

 private:
  // The cells of the tile in the rows from `top` to `bottom` (of one band)
  // and the columns from `from` to `to`, which reach into the tile.
  static std::uint64_t in_tile(std::size_t tile, std::size_t top, std::size_t bottom,
                               std::size_t from, std::size_t to) {
    const std::size_t first = tile * kTileSide;
    return tile_cells(top % kTileSide, bottom % kTileSide, std::max(from, first) - first,
                      std::min(to, first + kTileSide - 1) - first);
  }

  PixelCodes& codes_;
  Layer& layer_;
  std::uint8_t bit_;
  std::uint64_t bands_ = 0;
};

void PixelCodes::let_go() {
  kept_ = false;
  reach_ = {0, width_ - 1, 0, height_ - 1};
  settle_all();
}

void PixelCodes::mark(Layer& layer, const std::array<PixelPoint, 3>& corners, std::uint8_t bit) {
  if (layer.repeats.repeats(corners[0], corners[1], corners[2], bit) || bit == 0) return;
  if (layer.cells.empty()) {
    layer.cells.assign(tiles_across_ * tile_rows_, 0);
    layer.by_columns = tile_rows_ <= kMostBands;
    if (layer.by_columns) layer.lacking = ColumnBands(tiles_across_ * kTileSide);
    settle(layer);
  }
  const std::array<PixelPoint, 3> at{local(corners[0]), local(corners[1]), local(corners[2])};
  const BandReach reach(at[0], at[1], at[2], width_, height_);
  Marking marking(*this, layer, bit);
  if (marking.may_change(reach)) cover_triangle(at[0], at[1], at[2], width_, height_, marking);
}

void PixelCodes::settle(Layer& layer, std::size_t tile, std::size_t tile_row) {
  const std::size_t index = tile_row * tiles_across_ + tile;
  const std::uint64_t lacks = lacking(layer, index);
  if (layer.by_columns) {
    const std::uint64_t full_columns = ~columns_of(lacks) & 0xFF;
    layer.lacking.clear(tile, static_cast<std::uint32_t>(full_columns),
                        std::uint64_t{1} << tile_row);
  }
  TileMask& unfilled = layer.unfilled[tile_row];
  if (lacks != 0 || (unfilled & TileMask{1} << tile) == 0) return;
  unfilled &= ~(TileMask{1} << tile);
  --layer.unfilled_tiles;
}

std::string PixelCodes::runs(std::uint8_t mask, std::uint8_t wanted) const {
  std::string path;
  for (std::size_t row = 0; row < height_; ++row) {
    const std::uint8_t* line = codes_.data() + row * width_;
    for (std::size_t column = 0; column < width_;) {
      if ((line[column] & mask) != wanted) {
        ++column;
        continue;
      }
      std::size_t end = column;
      while (end < width_ && (line[end] & mask) == wanted) ++end;
      const std::string length = std::to_string(end - column);
      path += 'M';
      put_whole(path, left_ + static_cast<double>(column));
      path += ' ';
      put_whole(path, top_ + static_cast<double>(row));
      path += 'h';
      path += length;
      path += "v1h-";
      path += length;
      path += 'z';
      column = end;
    }
  }
  return path;
}

}  // namespace trivert
