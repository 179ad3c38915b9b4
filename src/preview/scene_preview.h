#pragma once

#include <ostream>
#include <span>
#include <string>

#include "platform/platform.h"

namespace trivert {

// Answers "trivert --preview SCENE [PICTURE]", given the arguments after
// the option: reads the scene file twice through the platform (once for the
// checks, once to draw, so that memory stays flat), writes the SVG picture
// to PICTURE (SCENE with its extension replaced by ".svg" when not given,
// "-" for standard output) and prints one line each for the triangles, the
// box, the degenerate and the opposite-facing triangles on standard output
// (on `errors` when the picture goes there). SCENE is only ever read, and a
// PICTURE that is SCENE itself is refused. Returns the exit status: 0 when
// the scene was read to its end; 1, with one line on `errors`, when it
// cannot be read, is no scene, or stops early (the picture then shows what
// came before), or when the second reading does not find what the first
// found (the file changed in between: the picture's caption says so and no
// lines are printed); 2 for a wrong use, with the usage on `errors`. Raises
// nothing.
int preview_scene(std::span<const std::string> arguments, Platform& platform, std::ostream& errors);

}  // namespace trivert
