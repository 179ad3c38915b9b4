#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "preview/cell_grid.h"
#include "preview/scene_checks.h"
#include "preview/view_fit.h"

namespace trivert {

// The view in 3-D (ObliqueFit), drawn into a depth buffer of one cell a
// pixel: each triangle is drawn over the cells whose centres it covers
// where it lies nearer the eye than what they show, shaded by how squarely
// it meets one light (on either side). One bound spares the work of what
// lies behind: a group of a row's cells whose farthest shown face is nearer
// than the triangle's nearest point there is passed over. Memory is the
// buffer's, whatever the number of triangles. Raises nothing but
// std::bad_alloc.
class DepthView {
 public:
  static constexpr std::size_t kWidth = 460;
  static constexpr std::size_t kHeight = 340;
  static constexpr int kShades = 8;

  explicit DepthView(const Box& box);

  // `warning`: drawn in the warning colour's shades rather than the usual.
  void draw(const Triangle& triangle, bool warning);
  // The path elements of the view, one per shade, its top left at (left,
  // top) of the picture.
  std::string elements(double left, double top) const;

 private:
  // How near the eye a triangle lies at each place of the view.
  struct Plane {
    double at_origin;
    double along_x;
    double along_y;
    double at(std::size_t column, std::size_t row) const {
      return at_origin + along_x * (static_cast<double>(column) + 0.5) +
             along_y * (static_cast<double>(row) + 0.5);
    }
  };
  void draw_run(std::size_t row, std::size_t from, std::size_t to, const Plane& plane,
                std::uint8_t colour);

  ObliqueFit fit_;
  std::vector<float> nearness_;
  std::vector<std::uint8_t> colours_;
  // The farthest nearness a group of kGroup cells shows, one a group of a row.
  std::vector<float> group_far_;
  std::size_t groups_;
};

}  // namespace trivert
