#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "preview/cell_grid.h"
#include "preview/scene_shape.h"
#include "preview/view_fit.h"

namespace trivert {

// A view straight along one axis, drawn into a grid of one cell a pixel
// that keeps, for each cell, how many triangles cover it facing the eye
// and facing away (none, one, more: counted apart, so that a solid's two
// caps, or a wall's two sides, are no overlap and never cancel), whether a
// triangle that faces the other way covers it, and whether the outline
// passes it. Memory is the grid's, whatever the number of triangles.
// Raises nothing but std::bad_alloc.
class FlatView {
 public:
  static constexpr std::size_t kWidth = 460;
  static constexpr std::size_t kHeight = 340;

  FlatView(const Box& box, std::size_t across, std::size_t up);

  const FlatFit& fit() const { return fit_; }
  // Covers the cells whose centres the triangle covers; `warning`: it faces
  // the other way.
  void draw(const Triangle& triangle, bool warning);
  // Draws the corners the step adds to the outline, in a line from the last.
  void add_outline(const Triangle& triangle, const OutlineStep& step);
  // Draws the outline as the edge of the covered cells: what bounds a
  // filling, its rings.
  void outline_covered();
  // The path elements of the view, one per kind of cell, its top left at
  // (left, top) of the picture.
  // `layers_overlap`: more than one triangle facing one way over a cell is
  // an overlap, as in a flat scene, rather than a solid's walls one behind
  // another.
  std::string elements(double left, double top, bool layers_overlap) const;

 private:
  void line(PixelPoint from, PixelPoint to);
  void cover(std::size_t row, std::size_t from, std::size_t to, std::uint8_t bits);

  FlatFit fit_;
  std::vector<std::uint8_t> cells_;
  SettledGroups settled_;
  PixelPoint last_outline_{};
  bool outline_open_ = false;
};

}  // namespace trivert
