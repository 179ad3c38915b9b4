#pragma once

#include <array>
#include <string>
#include <string_view>

namespace trivert {

// A corner of a triangle: X, Y and Z.
using Point = std::array<double, 3>;
using Triangle = std::array<Point, 3>;

// What reading a vertex text gave: the corner, or why the text is none.
struct CornerRead {
  Point corner{};
  std::string problem;  // empty when the corner was read
};

// Reads the vertex text of a corner line as trivert writes it: X, two blanks,
// Y, two blanks, Z; a coordinate of 1 to 9 characters padded with blanks to
// ten, an empty one left empty, a longer one whole; Z may begin with one
// blank. Each coordinate is read by the program's own number scanner; an
// empty one is 0. A coordinate the scanner does not read whole, or that
// overflows, is a problem, as is a text out of this layout. Raises nothing.
CornerRead read_corner(std::string_view vertex);

}  // namespace trivert
