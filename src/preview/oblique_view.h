#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "preview/corner_text.h"
#include "preview/depth_raster.h"
#include "preview/power_of_two.h"
#include "preview/scene_checks.h"
#include "preview/scene_shape.h"

namespace trivert {

// The view in 3-D: the scene seen from the front, the right and above (along
// (1, -1, 1), Z up), scaled so that the whole box fits the view, each face
// shaded by how squarely it faces one light (on either side), the faces
// nearer the eye drawn over those behind. Few triangles are held (32 bytes
// each: the three corners in the picture, the depth and the shade) and
// written back to front, one path element per run of one shade; many are
// drawn into one shade and one depth per pixel instead, so that memory does
// not grow with them, in parts of the view's rows (DepthRaster) that may be
// drawn side by side, each on a thread of its own. Degenerate
// triangles have no face and are left out. Raises nothing but
// std::bad_alloc.
class ObliqueView {
 public:
  // `closed`: the scene is a closed solid whose faces all turn outward, so
  // that the faces turned away from the eye are hidden behind the others and
  // are left out, as painting back to front alone cannot always hide them.
  // `parts`: how many parts the view is drawn in when drawn by its pixels
  // (one at least); held faces are one.
  ObliqueView(const Box& box, double left, double top, double width, double height,
              std::size_t held, bool closed = false, std::size_t parts = 1);

  std::size_t parts() const { return parts_.size(); }

  // Draws the triangle into one part; each part is to be given every
  // triangle, in order, and may be drawn while the others are. `warning`:
  // drawn in the warning colour's shades rather than the usual. Takes the
  // facing and the area vector as the reading measured them.
  void draw(const MeasuredTriangle& measured, bool warning, std::size_t part);
  // Draws the triangle into every part.
  void draw(const MeasuredTriangle& measured, bool warning) {
    for (std::size_t part = 0; part < parts(); ++part) draw(measured, warning, part);
  }
  void draw(const Triangle& triangle, bool warning) { draw(MeasuredTriangle(triangle), warning); }
  // The path elements of every face drawn, back to front (sorting the held
  // faces in place).
  std::string elements();

  // Where a corner is drawn: the picture's X and Y, and how near the eye it
  // lies (larger is nearer).
  using Placed = PlacedCorner;
  Placed place(const Point& corner) const;

  static constexpr int kShades = 8;

 private:
  struct Face {
    std::array<float, 6> corners;
    float depth;
    std::uint8_t colour;
  };
  static_assert(sizeof(Face) <= 32);

  // What one part keeps: its pixels, and the corners it last placed and
  // their places. Most triangles share one or two corners with the one
  // before them (a fan its anchor and an edge, walls an edge), which are
  // then placed once.
  struct Part {
    std::array<Point, 3> recent{};
    std::array<Placed, 3> recent_places{};
    bool any_recent = false;
    DepthRaster pixels;
  };

  // Fits the box into the view.
  void fit(const Box& box, double width, double height);
  std::array<Placed, 3> place_all(Part& part, const Triangle& triangle) const;

  bool closed_ = false;

  std::array<double, 3> low_{};
  std::array<double, 3> half_{};
  int exponent_ = 0;
  int spread_ = 0;
  PowerOfTwo over_exponent_{0};
  PowerOfTwo over_spread_{0};
  double scale_ = 1;
  PixelPoint middle_{};
  bool raster_;
  std::vector<Face> faces_;
  std::vector<Part> parts_;
};

}  // namespace trivert
