#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "preview/depth_view.h"
#include "preview/flat_view.h"
#include "preview/picture_file.h"
#include "preview/scene_checks.h"

namespace trivert {

// What the picture says about the scene besides its triangles; every text
// is shown escaped, whatever bytes it holds.
struct PictureFacts {
  std::string scene_name;
  std::string first_line;
  Findings found;
  std::string stopped;  // where and why reading stopped early; empty when it did not
};

// Writes an SVG picture of a scene as its triangles stream by: three views
// side by side, from above (X to the right, Y up) and from the front (X to
// the right, Z up), each FlatView, and in 3-D (DepthView), with the box's
// values under each view, the first corner marked where the scene tells
// it, and a caption. The views are drawn as the cells they cover, so the
// picture's size does not grow with the triangles. Only elements that
// draw: no script, no link, no reference outside the file. Reads the facts
// when it writes the caption, so that `stopped` may still change before
// end(). Raises what PictureFile raises.
class SvgPicture {
 public:
  SvgPicture(PictureFile& file, const PictureFacts& facts);

  // The document's start.
  void begin();
  // `warning`: whether the triangle faces the other way; `outline`: what it
  // adds to the outline drawn from above.
  void draw(const Triangle& triangle, bool warning, const OutlineStep& outline);
  // The views, the first corner's mark, the caption and the document's end.
  void end();

  static constexpr double kWidth = 1690;
  static constexpr double kHeight = 640;

 private:
  std::string frames() const;
  std::string first_corner_marks() const;
  std::string caption() const;

  PictureFile& file_;
  const PictureFacts& facts_;
  FlatView above_;
  FlatView front_;
  DepthView oblique_;
};

}  // namespace trivert
