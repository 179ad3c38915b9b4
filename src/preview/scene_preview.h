#pragma once

#include <ostream>
#include <string>

#include "platform/platform.h"

namespace trivert {

// What "trivert --preview SCENE [PICTURE]" asks for, as the front door read
// it: SCENE is a file name (never "-", never empty); PICTURE is a file name,
// "-" for standard output, or empty for SCENE with its extension replaced
// by ".svg" (the folder taken from the last of the file system's folder
// separators).
struct PreviewRequest {
  std::string scene;
  std::string picture;
};

// Answers a preview request: reads the scene file (a scene, or an OBJ or
// binary STL by its extension) through the platform twice, in flat memory:
// once for the box and the checks, once to draw; writes the SVG picture;
// and prints one line each for the triangles, the box, the degenerate and
// the opposite-facing triangles and the slivers on standard output (on
// `errors` when the picture goes there). SCENE is only ever read: a
// picture that is the scene itself, by any name or through standard
// output, is refused before anything is written. Returns the exit status:
// 0 when the scene was read to its end; 1, with one line on `errors`, when
// it cannot be read, is no scene, or stops early (the picture then shows
// what came before), or when the second reading does not find what the
// first found (the file changed in between: the picture's caption says so
// and no lines are printed). Refusals are worded as the conversion's
// failures, and every outside text is shown through shown_text. Raises
// nothing.
int preview_scene(const PreviewRequest& request, Platform& platform, std::ostream& errors);

}  // namespace trivert
