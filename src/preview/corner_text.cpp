#include "preview/corner_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "failures/run_failure.h"
#include "input/coordinate_text.h"
#include "numbers/number_scan.h"
#include "numbers/plain_decimal.h"
#include "numbers/text_word.h"
#include "preview/preview_text.h"

namespace trivert {
namespace {

constexpr std::size_t kSeparatorSize = 2;  // two blanks between coordinates
constexpr std::array<std::string_view, 3> kAxisNames{"X", "Y", "Z"};
// A coordinate may be as long as a record; the line that names its problem
// shows its start, so that the problem itself still fits the line.
constexpr std::size_t kLongestQuoted = 60;
constexpr std::string_view kNotLaidOut = "the corner is not \"X  Y  Z\" as trivert writes it";

// A coordinate text, its first word (head_word) and where its field ends;
// `fits` when the field holds what trivert writes there and, but for the
// last field, the separator follows.
struct Field {
  std::string_view coordinate;
  std::uint64_t head = 0;
  std::size_t end = 0;
  bool fits = false;
};

// X and Y never begin with a blank, so a blank there is an empty one; a Z
// made by the extrusion may begin with one blank, but is then not empty.
// A coordinate of 1 to 9 characters is padded to its field, an empty one
// takes no room, a longer one its own.
constexpr std::size_t kWord = kTextWordSize;
constexpr std::uint64_t kBlanks = repeated_byte(' ');

// Where the first blank of text[from, size) is, or size: a word at a time,
// as a coordinate is a word long or so.
std::size_t blank_from(const char* text, std::size_t from, std::size_t size) {
  for (; from + kWord <= size; from += kWord) {
    const std::uint64_t marks = first_byte_marks(text_word(text + from), ' ');
    if (marks != 0) return from + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  }
  while (from < size && text[from] != ' ') ++from;
  return from;
}

// The coordinate at the start of text[0, size), up to its first blank, and
// its first word: both from the one word that mostly holds all of it, which
// the plain-decimal reader then reads as it is.
struct Coordinate {
  std::string_view text;
  std::uint64_t head = 0;
};
Coordinate coordinate_at(const char* text, std::size_t size) {
  if (size < kWord) {
    const std::string_view coordinate(text, blank_from(text, 0, size));
    return {coordinate, head_word(coordinate)};
  }
  const std::uint64_t word = text_word(text);
  const std::uint64_t marks = first_byte_marks(word, ' ');
  if (marks == 0) return {{text, blank_from(text, kWord, size)}, word};
  const auto stop = static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  return {{text, stop}, word & low_bytes(stop)};
}

// Whether text[from, to) is all blanks, for a `to` of at least a word (a
// field's end): the word that ends at `to` and, for more than a word, whole
// words from `from`, so that no byte needs a branch of its own and none
// before `text` is read.
bool blanks_between(const char* text, std::size_t from, std::size_t to) {
  const std::size_t size = to - from;
  const std::uint64_t last = text_word(text + to - kWord) ^ kBlanks;
  if (size <= kWord) return (last & ~low_bytes(kWord - size)) == 0;
  for (; from + kWord < to; from += kWord) {
    if (text_word(text + from) != kBlanks) return false;
  }
  return last == 0;
}

// The field at `at`. Where the last field ends is its reader's to judge:
// the vertex text's end, or what follows it on the line.
Field field_at(std::string_view text, std::size_t at, bool last) {
  const char* rest = text.data() + at;
  const std::size_t left = text.size() - at;
  const std::size_t lead = last && left > 0 && rest[0] == ' ' ? 1 : 0;
  const Coordinate found = coordinate_at(rest + lead, left - lead);
  Field field{found.text, found.head, at};
  if (found.text.empty()) {  // no room, and a blank before Z leads a coordinate
    field.fits =
        lead == 0 && (last || (left >= kSeparatorSize && rest[0] == ' ' && rest[1] == ' '));
    return field;
  }
  const std::size_t stop = lead + found.text.size();
  const std::size_t width = stop < kCoordinateFieldWidth ? kCoordinateFieldWidth : stop;
  field.end = at + width;
  // Blanks from the coordinate's end pad its field and, but after Z, part it
  // from the next; the field is at least a word wide.
  static_assert(kCoordinateFieldWidth >= kWord);
  const std::size_t blanks_end = width + (last ? 0 : kSeparatorSize);
  field.fits = blanks_end <= left && blanks_between(rest, stop, blanks_end);
  return field;
}

std::string problem(std::size_t axis, std::string_view text, std::string_view what) {
  std::string message = "the ";
  message.append(kAxisNames[axis]).append(" coordinate \"");
  message.append(message_text(text, kLongestQuoted)).append("\" ");
  return message.append(what);
}

// Reads one coordinate text into `value`, or names its problem. The whole
// text is read: trivert copies coordinates of any length into the scene,
// and what it writes the preview reads.
bool scan_into(const Field& field, std::size_t axis, double& value, std::string& trouble) {
  const std::string_view text = field.coordinate;
  if (text.empty() || read_plain_decimal(text, field.head, value)) return true;
  try {
    value = read_whole_number(text);
    return true;
  } catch (const RunFailure& failure) {
    trouble =
        problem(axis, text, failure.code() == code::kOverflow ? "is too large" : "is not a number");
    return false;
  }
}

}  // namespace

CornerRead read_corner(std::string_view vertex) {
  CornerRead read;
  std::size_t at = 0;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const Field field = field_at(vertex, at, axis == 2);
    if (!field.fits || (axis == 2 && field.end != vertex.size())) {
      read.problem = kNotLaidOut;
      return read;
    }
    if (!scan_into(field, axis, read.corner[axis], read.problem)) return read;
    at = field.end + kSeparatorSize;
  }
  return read;
}

const Point* RecentCorners::find(std::string_view vertex) {
  ++clock_;
  for (Kept& kept : kept_) {
    if (kept.used != 0 && std::string_view(kept.text.data(), kept.size) == vertex) {
      kept.used = clock_;
      return &kept.corner;
    }
  }
  return nullptr;
}

void RecentCorners::keep(std::string_view vertex, const Point& corner) {
  if (vertex.size() > kLongestKept) return;
  Kept& kept = *std::min_element(kept_.begin(), kept_.end(),
                                 [](const Kept& a, const Kept& b) { return a.used < b.used; });
  std::copy(vertex.begin(), vertex.end(), kept.text.begin());
  kept.size = vertex.size();
  kept.corner = corner;
  kept.used = ++clock_;
}

}  // namespace trivert
