#pragma once

#include <array>
#include <cstddef>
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

// The corners of the last few vertex texts read, so that a text met again
// need not be read again: a fan repeats its first corner and each
// triangle's third, walls their top and bottom corners. Keeps kKept texts of
// at most kLongestKept bytes, the one used longest ago giving way; a longer
// text (a long coordinate, rare) is not kept. Raises nothing.
class RecentCorners {
 public:
  static constexpr std::size_t kKept = 4;
  static constexpr std::size_t kLongestKept = 64;

  // The corner of `vertex` when it is one of the kept texts, else null.
  const Point* find(std::string_view vertex);
  // Keeps `vertex`, read as `corner`.
  void keep(std::string_view vertex, const Point& corner);

 private:
  struct Kept {
    std::array<char, kLongestKept> text{};
    std::size_t size = 0;
    Point corner{};
    std::size_t used = 0;  // when last kept or found; 0 for never
  };
  std::array<Kept, kKept> kept_{};
  std::size_t clock_ = 0;
};

}  // namespace trivert
