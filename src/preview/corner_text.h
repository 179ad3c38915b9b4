#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "input/coordinate_text.h"
#include "numbers/text_word.h"

namespace trivert {

// A corner of a triangle: X, Y and Z.
using Point = std::array<double, 3>;
using Triangle = std::array<Point, 3>;

// Whether two corners are the same bit for bit, as what is drawn of a corner
// or held of it is; equal values need not be (0 and -0 are equal).
inline bool same_bits(const Point& a, const Point& b) {
  for (std::size_t axis = 0; axis < 3; ++axis) {
    if (std::bit_cast<std::uint64_t>(a[axis]) != std::bit_cast<std::uint64_t>(b[axis])) {
      return false;
    }
  }
  return true;
}

// Which corner of `before` `corner` is, bit for bit: its number, or 3 for
// none. A fan or walls repeat one or two corners of the triangle before.
inline std::size_t repeated_corner(const Triangle& before, const Point& corner) {
  std::size_t at = 0;
  while (at < before.size() && !same_bits(before[at], corner)) ++at;
  return at;
}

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

// The quick way for the vertex text at the start of `text`, which runs on
// past it (the rest of a line, and more): when its three coordinates are
// plain decimals (read_plain_decimal) in read_corner's layout, the size of
// the text, which ends where Z's field ends, with the corner put in
// `corner`; 0 for any other text, leaving `corner` as it was. Such a text
// holds nothing but blanks, digits, signs and points, and read_corner of it
// gives the same corner; the others are read_corner's to tell about.
// Raises nothing.
std::size_t read_plain_corner(std::string_view text, Point& corner);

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
  // The corner of the first kept text that `matches(text)` accepts, asked of
  // each kept text whose first word (head_word, text_word.h) is `first` in
  // turn, else null; found as find() finds it.
  // The kept texts of that first word are marked all at once, without a
  // branch for each, as which of them a fan or walls meet again changes
  // from one triangle to the next.
  template <typename Matches>
  const Point* find_by(std::uint64_t first, Matches matches) {
    ++clock_;
    unsigned marks = 0;
    for (std::size_t at = 0; at < kKept; ++at) {
      const Kept& kept = kept_[at];
      marks |= static_cast<unsigned>(kept.first == first && kept.used != 0) << at;
    }
    for (; marks != 0; marks &= marks - 1) {
      Kept& kept = kept_[static_cast<std::size_t>(std::countr_zero(marks))];
      if (matches(std::string_view(kept.text.data(), kept.size))) {
        kept.used = clock_;
        return &kept.corner;
      }
    }
    return nullptr;
  }
  // Keeps `vertex`, read as `corner`. Inline: a fan keeps a text a triangle.
  void keep(std::string_view vertex, const Point& corner);

 private:
  struct Kept {
    std::array<char, kLongestKept> text{};
    std::size_t size = 0;
    std::uint64_t first = 0;  // the first word of the text
    Point corner{};
    std::size_t used = 0;  // when last kept or found; 0 for never
  };
  std::array<Kept, kKept> kept_{};
  std::size_t clock_ = 0;
};

inline void RecentCorners::keep(std::string_view vertex, const Point& corner) {
  if (vertex.size() > kLongestKept) return;
  Kept& kept = *std::min_element(kept_.begin(), kept_.end(),
                                 [](const Kept& a, const Kept& b) { return a.used < b.used; });
  // A fitted text, nearly every one, is copied without a call.
  if (vertex.size() == kFittedVertexSize) {
    std::memcpy(kept.text.data(), vertex.data(), kFittedVertexSize);
  } else {
    std::memcpy(kept.text.data(), vertex.data(), vertex.size());
  }
  kept.size = vertex.size();
  kept.first = head_word(vertex);
  kept.corner = corner;
  kept.used = ++clock_;
}

}  // namespace trivert
