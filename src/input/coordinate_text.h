#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace trivert {

// The field every coordinate text of 1 to 9 characters is padded to.
inline constexpr std::size_t kCoordinateFieldWidth = 10;
// The size of a vertex text whose coordinates each fill their field exactly,
// as nearly every one does: three fields and two blanks between each pair.
inline constexpr std::size_t kFittedVertexSize = 3 * kCoordinateFieldWidth + 4;

// How a coordinate text is tidied and padded on its way into a vertex text:
// one that begins "-." or " ." gains a zero after its first character, then
// a text of 1 to 9 characters is padded with blanks to its field; empty and
// longer texts keep their size. Every way of building a vertex text asks
// this type, so the rule stands here once. Formatting a formatted text again
// changes nothing. Raises nothing.
struct FormattedCoordinate {
  explicit FormattedCoordinate(std::string_view coordinate)
      : text(coordinate),
        zero(needs_zero(coordinate)),
        size(padded(coordinate.size() + (zero ? 1 : 0))) {}

  static bool needs_zero(std::string_view coordinate) {
    return coordinate.size() >= 2 && coordinate[1] == '.' &&
           (coordinate[0] == '-' || coordinate[0] == ' ');
  }

  // Formatting leaves the text as it is: no zero to add and nothing to pad.
  // Asked before a FormattedCoordinate is made, as the cheap common case.
  static bool unchanged(std::string_view coordinate) {
    return (coordinate.size() >= kCoordinateFieldWidth || coordinate.empty()) &&
           !needs_zero(coordinate);
  }

  // The text stands in its field as it is: nothing added, exactly one field
  // wide once padded. Such a text is called fitted.
  bool fitted() const { return !zero && size == kCoordinateFieldWidth; }

  // Writes the formatted text, `size` bytes, at `at`, which may be where the
  // text itself stands; gives the end of what it wrote.
  char* put(char* at) const {
    std::string_view rest = text;
    char* const end = at + size;
    if (zero) {
      std::memmove(at + 2, rest.data() + 1, rest.size() - 1);
      at[1] = '0';
      at[0] = rest.front();
      at += rest.size() + 1;
    } else if (!rest.empty()) {
      std::memmove(at, rest.data(), rest.size());
      at += rest.size();
    }
    std::memset(at, ' ', static_cast<std::size_t>(end - at));
    return end;
  }

  std::string_view text;
  bool zero;
  std::size_t size;

 private:
  static std::size_t padded(std::size_t size) {
    return size >= 1 && size < kCoordinateFieldWidth ? kCoordinateFieldWidth : size;
  }
};

}  // namespace trivert
