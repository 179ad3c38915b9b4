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
