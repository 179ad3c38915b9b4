#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "preview/pixel_cover.h"

namespace trivert {

// A corner of a face where a view draws it: the picture's X and Y, and how
// near the eye it lies (larger is nearer).
struct PlacedCorner {
  PixelPoint at;
  double depth;
};

// A view in 3-D drawn by its pixels: each keeps one colour code and one
// depth, that of the nearest face at the pixel's centre (of equal depths,
// the later face's), the depth taken on the face's plane and kept within
// the face's own depths (for faces seen on edge; a face with no plane in
// the picture keeps its corners' mean). Memory of five bytes a pixel,
// whatever the number of faces. So that hidden faces cost little, it keeps
// for each tile and each block of tiles the farthest depth of its cells, less
// a level that rises `level_step` a row as a level floor's depth does down
// the picture: a face near that slope is then judged closely, and passed
// over where it is everywhere behind; and for each row of a tile the
// farthest depth kept, so that of a tile the face may change only the rows
// where some cell would take its depth are visited. The passing over is
// exact: the pixels are what drawing every cell would give. At most
// kWidestGrid wide. A raster may be one part of several that deal the
// picture's block rows out between them in turn, each drawing only its
// own: parts drawn apart (each on a thread of its own) and then taken
// together give the pixels of the one raster, and as the work of a face
// varies down the picture, dealing the rows rather than cutting the
// picture shares it evenly. Raises nothing but std::bad_alloc.
class DepthRaster {
 public:
  // Part `part` of `parts` (one at least; a part may have no rows).
  DepthRaster(std::size_t width, std::size_t height, double left, double top, double level_step,
              std::size_t part = 0, std::size_t parts = 1);

  void draw(const std::array<PlacedCorner, 3>& corners, std::uint8_t colour);
  const PixelCodes& colours() const { return colours_; }
  // Takes the colours of another part of the same picture, for its rows.
  void take_part(const DepthRaster& other);

  // The side of a block, in tiles.
  static constexpr std::size_t kBlockTiles = 4;

 private:
  class Painting;

  // The farthest depth less the level, over the cells of one tile, lowered
  // by a millionth of its size; notes the farthest of each of its rows.
  double tile_floor(std::size_t tile, std::size_t tile_row);
  // Where a tile's floor is kept: block by block, each block's row by row.
  std::size_t floor_index(std::size_t tile_row, std::size_t tile) const {
    return ((tile_row / kBlockTiles * blocks_across_ + tile / kBlockTiles) * kBlockTiles +
            tile_row % kBlockTiles) *
               kBlockTiles +
           tile % kBlockTiles;
  }
  double level(std::size_t row) const { return level_step_ * (static_cast<double>(row) + 0.5); }

  PixelCodes colours_;
  std::vector<float> depths_;
  double level_step_;
  // The block rows of this part: those whose number, divided by parts_,
  // leaves part_; the first of them from `block_row` on is own_from's, and
  // each next one parts_ further.
  std::size_t own_from(std::size_t block_row) const {
    return block_row + (part_ + parts_ - block_row % parts_) % parts_;
  }
  std::size_t part_;
  std::size_t parts_;
  std::size_t tiles_across_;
  std::size_t tile_rows_;
  std::size_t blocks_across_;
  std::vector<double> tile_floors_;
  // For each band, the tiles some of whose cells no face has reached yet.
  std::vector<TileMask> unfinished_;
  // For each block, the least floor of its finished tiles (infinite when
  // none is).
  std::vector<double> block_floors_;
  // For each tile (where its floor is kept) and each of its rows, the
  // farthest depth kept.
  std::vector<float> row_least_;
  std::vector<std::uint8_t> dirty_;
  std::vector<std::size_t> dirty_blocks_;
  RepeatFilter repeats_;
};

}  // namespace trivert
