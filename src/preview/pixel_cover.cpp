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

PixelCodes::PixelCodes(std::size_t width, std::size_t height, double left, double top)
    : width_(std::min(width, kWidestGrid)),
      height_(height),
      left_(left),
      top_(top),
      codes_(width_ * height_, 0) {
  reach_ = {0, width_ - 1, 0, height_ - 1};
  for (std::vector<TileMask>& masks : unfilled_) {
    masks.assign((height_ + kTileSide - 1) / kTileSide, 0);
  }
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
  const std::size_t tiles_across = (width_ + kTileSide - 1) / kTileSide;
  for (std::size_t i = 0; i < unfilled_.size(); ++i) {
    unfilled_tiles_[i] = 0;
    for (std::size_t tile_row = 0; tile_row < unfilled_[i].size(); ++tile_row) {
      TileMask& mask = unfilled_[i][tile_row];
      mask = 0;
      for (std::size_t tile = 0; tile < tiles_across; ++tile) {
        if (full(tile, tile_row, static_cast<std::uint8_t>(1U << i))) continue;
        mask |= TileMask{1} << tile;
        ++unfilled_tiles_[i];
      }
    }
  }
}

// What cover_triangle asks while one bit is set.
class PixelCodes::Marking {
 public:
  Marking(PixelCodes& codes, std::uint8_t bit)
      : codes_(codes), bit_(bit), unfilled_(codes.unfilled_[std::countr_zero(bit) & 7]) {}

  TileMask rough(std::size_t tile_row, std::size_t first, std::size_t last,
                 const BandReach& /*reach*/) const {
    return unfilled_[tile_row] & tile_span(first, last);
  }
  TileMask open(std::size_t tile_row, const std::array<std::size_t, 2>& /*rows*/, std::size_t from,
                std::size_t to, const BandReach& /*reach*/) const {
    return unfilled_[tile_row] & tile_span(from / kTileSide, to / kTileSide);
  }
  void touch(std::size_t row, std::size_t from, std::size_t to) {
    std::uint8_t* line = codes_.row(row);
    for (std::size_t column = from; column <= to; ++column) line[column] |= bit_;
  }
  void touched(std::size_t tile_row, TileMask tiles) {
    for_each_tile(tiles, [&](std::size_t tile) { codes_.settle(tile, tile_row, bit_); });
  }

 private:
  PixelCodes& codes_;
  std::uint8_t bit_;
  std::vector<TileMask>& unfilled_;
};

void PixelCodes::mark(PixelPoint a, PixelPoint b, PixelPoint c, std::uint8_t bit) {
  if (kept_ && !(within(a) && within(b) && within(c))) {
    kept_ = false;
    reach_ = {0, width_ - 1, 0, height_ - 1};
    settle_all();
  }
  const auto index = static_cast<std::size_t>(std::countr_zero(bit) & 7);
  if (unfilled_tiles_[index] == 0 || repeats_[index].repeats(a, b, c, bit)) return;
  Marking marking(*this, bit);
  cover_triangle(local(a), local(b), local(c), width_, height_, marking);
}

void PixelCodes::settle(std::size_t tile, std::size_t tile_row, std::uint8_t bit) {
  if (!full(tile, tile_row, bit)) return;
  const auto index = static_cast<std::size_t>(std::countr_zero(bit) & 7);
  unfilled_[index][tile_row] &= ~(TileMask{1} << tile);
  --unfilled_tiles_[index];
}

bool PixelCodes::full(std::size_t tile, std::size_t tile_row, std::uint8_t bit) const {
  const std::size_t first_row = std::max(tile_row * kTileSide, reach_[2]);
  const std::size_t last_row = std::min(tile_row * kTileSide + kTileSide - 1, reach_[3]);
  const std::size_t first = std::max(tile * kTileSide, reach_[0]);
  const std::size_t last = std::min(tile * kTileSide + kTileSide - 1, reach_[1]);
  for (std::size_t row = first_row; row <= last_row; ++row) {
    const std::uint8_t* line = codes_.data() + row * width_;
    for (std::size_t column = first; column <= last; ++column) {
      if ((line[column] & bit) == 0) return false;
    }
  }
  return true;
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
