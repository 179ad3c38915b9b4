#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "preview/corner_text.h"
#include "preview/picture_file.h"
#include "preview/scene_checks.h"

namespace trivert {

// What the picture says about the scene besides its triangles; every text
// is shown escaped, whatever bytes it holds.
struct PictureFacts {
  std::string scene_name;
  std::string first_line;
  std::size_t triangles = 0;
  std::size_t degenerate = 0;
  Box box;
  Turning turning;
  std::optional<Point> first_corner;
  std::string stopped;  // where and why reading stopped early; empty when it did not
};

// Writes an SVG picture of a scene as its triangles stream by: two views
// side by side, from above (X to the right, Y up) and from the front (X to
// the right, Z up), each scaled to fit the box, with the box values at the
// axes; every triangle filled translucent and outlined, the opposite-facing
// ones in orange; the first corner marked; a caption. Only elements that
// draw: no script, no link, no reference outside the file. Holds nothing of
// the triangles; reads the facts as it writes each part, so that `stopped`
// may still be set before end(). Raises what PictureFile raises, and
// PreviewError for a corner whose place in the picture does not fit its room
// (one far outside the box).
class SvgPicture {
 public:
  SvgPicture(PictureFile& file, const PictureFacts& facts);

  // The frame, the axes and the start of the triangles.
  void begin();
  void draw(const Triangle& triangle, bool opposite);
  // The first corner's mark, the caption and the end of the document.
  void end();

  static constexpr double kWidth = 1130;
  static constexpr double kHeight = 560;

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
  };

 private:
  void write_view_frame(const View& view, const char* title);
  char* put_corner(char* at, const View& view, const Point& corner) const;
  std::string first_corner_marks() const;
  std::string caption() const;

  PictureFile& file_;
  const PictureFacts& facts_;
  std::array<View, 2> views_;
};

// Text for an XML attribute or element: shown_text with & < > " ' escaped.
std::string xml_text(std::string_view bytes, std::size_t longest);

}  // namespace trivert
