#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "preview/corner_text.h"
#include "preview/oblique_view.h"
#include "preview/picture_file.h"
#include "preview/pixel_cover.h"
#include "preview/power_of_two.h"
#include "preview/scene_checks.h"
#include "preview/scene_shape.h"

namespace trivert {

// What the picture says about the scene besides its triangles; every text
// is shown escaped, whatever bytes it holds.
struct PictureFacts {
  std::string scene_name;
  std::string first_line;
  std::size_t triangles = 0;
  std::size_t degenerate = 0;
  Box box;
  ShapeKind shape = ShapeKind::kNone;
  std::size_t opposite = 0;  // counted as the triangles are drawn
  std::size_t slivers = 0;   // likewise
  std::optional<Point> first_corner;
  std::string stopped;  // where and why reading stopped early; empty when it did not
};

// Writes an SVG picture of a scene as its triangles stream by: three views
// side by side, from above (X to the right, Y up), from the front (X to the
// right, Z up), each scaled to fit the box with the box values at the axes,
// and in 3-D (ObliqueView); in the first two every triangle filled
// translucent and outlined, the opposite-facing ones in orange, the outline
// a fan or walls were made from drawn over the view from above, the first
// corner marked; a caption. Each view is a few path elements, one per
// colour and kind, coordinates to a tenth of a pixel. Past kOutlinedLimit
// triangles, where one is smaller than a few pixels and its outline would
// hide its fill, each view is drawn as the area its triangles fill, pixel by
// pixel, which keeps memory and picture small whatever their number; below
// it the path data is held until the end (a few dozen bytes a triangle).
// Only elements that draw: no script, no link, no reference outside the
// file. Reads the facts as it writes each part, so that `stopped` and the
// counts may still change before end(). Raises what PictureFile raises, and
// PreviewError for a corner whose place in the picture does not fit its room
// (one far outside the box).
class SvgPicture {
 public:
  // `parts_in_3d`: how many parts a 3-D view drawn by its pixels is drawn
  // in (ObliqueView), for as many threads.
  SvgPicture(PictureFile& file, const PictureFacts& facts, std::size_t parts_in_3d = 1);

  // The frames of the views and their axes.
  void begin();
  // `outline`: the corners of this triangle it adds to the outline drawn
  // from above.
  // Takes the triangle as the reading measured it.
  void draw(const MeasuredTriangle& measured, bool opposite, const OutlineStep& outline) {
    draw_flat(measured, opposite, outline);
    oblique_.draw(measured, opposite);
  }
  void draw(const Triangle& triangle, bool opposite, const OutlineStep& outline) {
    draw(MeasuredTriangle(triangle), opposite, outline);
  }
  // The halves of draw, which share nothing, so that each may be drawn on a
  // thread of its own, given the triangles in their order: the views from
  // above and from the front with the outline; and the view in 3-D, in
  // parts_in_3d() parts (ObliqueView::draw), each of which may be drawn on a
  // thread of its own as well.
  void draw_flat(const MeasuredTriangle& measured, bool opposite, const OutlineStep& outline);
  void draw_in_3d(const MeasuredTriangle& measured, bool opposite, std::size_t part) {
    oblique_.draw(measured, opposite, part);
  }
  std::size_t parts_in_3d() const { return oblique_.parts(); }
  // The triangles, the outline, the first corner's mark, the caption and the
  // end of the document.
  void end();

  static constexpr double kWidth = 1690;
  static constexpr double kHeight = 580;
  static constexpr std::size_t kOutlinedLimit = 20'000;

  // Where a view stands and how it maps the scene onto it. A coordinate is
  // taken over 2^exponent (so that differences in the box cannot overflow),
  // less the box's low end, and over 2^spread (so that the larger of the
  // view's two extents lies between 1 and 2, however small it is): the
  // numbers that reach the scale then always fit the view.
  struct View {
    std::size_t across;  // the scene axis drawn to the right
    std::size_t up;      // the scene axis drawn upwards
    double left;
    int exponent;
    int spread;
    std::array<double, 2> low;     // across and up, over 2^exponent
    std::array<double, 2> middle;  // half of each extent, over both powers
    double scale;                  // pixels per unit over both powers
    PowerOfTwo over_exponent{0};   // multiplies by 2^-exponent
    PowerOfTwo over_spread{0};     // multiplies by 2^-spread
  };

 private:
  // What one flat view has drawn so far: path data per kind, or its pixels.
  struct Layers {
    std::string usual;
    std::string warning;
    std::string outline;
    PixelCodes pixels;
    PixelPoint last_outline{};
    bool outline_open = false;
  };

  void write_view_frame(const View& view, const char* title);
  // The outline is drawn from above: `at` holds the triangle's corners in
  // that view.
  void add_outline(Layers& layers, const std::array<PixelPoint, 3>& at, const OutlineStep& outline);
  std::string layer_elements(const Layers& layers) const;
  std::string first_corner_marks() const;
  std::string caption() const;

  PictureFile& file_;
  const PictureFacts& facts_;
  bool by_pixels_;
  std::array<View, 2> views_;
  std::array<Layers, 2> layers_;
  ObliqueView oblique_;
};

// Text for an XML attribute or element: printable_text with & < > " ' escaped.
std::string xml_text(std::string_view bytes, std::size_t longest);

}  // namespace trivert
