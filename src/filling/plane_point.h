#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

namespace trivert {

// A corner projected into the plane of its rings. Coordinates are the values
// read (finite doubles), never rounded on the way in.
struct PlanePoint {
  double x = 0;
  double y = 0;
};

// A coordinate as written, exactly: significand × 2^twos × 5^fives. A plain
// decimal text is its digits and its power of ten (twos = fives = the
// power); any other text is the value the scanner gave it, a double
// (fives = 0). The significand stays below 2^60 in magnitude (at most 18
// digits, or a double's 53 bits). The filling decides on these and keeps
// the doubles near them as the fast filter. Packed, so that a point's two
// values take 24 bytes rather than 32: the filling holds one a corner.
struct [[gnu::packed]] WrittenValue {
  std::int64_t significand = 0;
  std::int16_t twos = 0;
  std::int16_t fives = 0;
};

// The least powers of two and of five among the nonzero values, over which
// they are all whole numbers; the largest int for both when all are zero.
template <std::size_t N>
std::pair<int, int> least_twos_and_fives(const std::array<WrittenValue, N>& values) {
  int twos = std::numeric_limits<int>::max();
  int fives = std::numeric_limits<int>::max();
  for (const WrittenValue& value : values) {
    if (value.significand == 0) continue;
    twos = std::min(twos, int{value.twos});
    fives = std::min(fives, int{value.fives});
  }
  return {twos, fives};
}

struct WrittenPoint {
  WrittenValue x;
  WrittenValue y;
};

// The sweep's order of points: by y, then by x. Comparing the values
// themselves is exact, and the tie on x acts as a sweep line turned by an
// infinitesimal angle, so that no edge is ever horizontal to it.
inline bool sweep_before(PlanePoint a, PlanePoint b) {
  return a.y < b.y || (a.y == b.y && a.x < b.x);
}

}  // namespace trivert
