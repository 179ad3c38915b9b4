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
  const std::size_t tiles_across = (width_ + kTileSide - 1) / kTileSide;
  const TileMask every = tiles_across == 0 ? 0 : tile_span(0, tiles_across - 1);
  const std::size_t bands = (height_ + kTileSide - 1) / kTileSide;
  for (std::vector<TileMask>& masks : unfilled_) masks.assign(bands, every);
  unfilled_tiles_.fill(tiles_across * bands);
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
  const auto index = static_cast<std::size_t>(std::countr_zero(bit) & 7);
  if (unfilled_tiles_[index] == 0 || repeats_[index].repeats(a, b, c, bit)) return;
  Marking marking(*this, bit);
  cover_triangle(local(a), local(b), local(c), width_, height_, marking);
}

void PixelCodes::settle(std::size_t tile, std::size_t tile_row, std::uint8_t bit) {
  const std::size_t rows = std::min(kTileSide, height_ - tile_row * kTileSide);
  const std::size_t columns = std::min(kTileSide, width_ - tile * kTileSide);
  for (std::size_t row = 0; row < rows; ++row) {
    const std::uint8_t* cell = &codes_[(tile_row * kTileSide + row) * width_ + tile * kTileSide];
    for (std::size_t column = 0; column < columns; ++column) {
      if ((cell[column] & bit) == 0) return;
    }
  }
  const auto index = static_cast<std::size_t>(std::countr_zero(bit) & 7);
  unfilled_[index][tile_row] &= ~(TileMask{1} << tile);
  --unfilled_tiles_[index];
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
