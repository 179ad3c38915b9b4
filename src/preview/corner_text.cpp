#include "preview/corner_text.h"

#include <algorithm>

#include "failures/run_failure.h"
#include "input/coordinate_text.h"
#include "preview/preview_text.h"
#include "triangles/number_scan.h"

namespace trivert {
namespace {

constexpr std::string_view kSeparator = "  ";
constexpr std::array<std::string_view, 3> kAxisNames{"X", "Y", "Z"};
// A coordinate may be as long as a record; the line that names its problem
// shows its start, so that the problem itself still fits the line.
constexpr std::size_t kLongestQuoted = 60;

bool all_blanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// The width a coordinate of `size` characters takes in its field.
std::size_t field_width(std::size_t size) {
  return size == 0 ? 0 : std::max(size, kCoordinateFieldWidth);
}

// A coordinate text and where its field ends, or nothing when the field does
// not hold what trivert writes there.
struct Field {
  std::string_view coordinate;
  std::size_t end = 0;
  bool fits = false;
};

Field field_at(std::string_view vertex, std::size_t at, std::size_t lead) {
  Field field;
  const std::string_view rest = vertex.substr(at);
  const std::size_t start = std::min(lead, rest.size());
  const std::size_t stop = std::min(rest.find(' ', start), rest.size());
  field.coordinate = rest.substr(start, stop - start);
  const std::size_t width = field_width(field.coordinate.empty() ? 0 : stop);
  field.end = at + width;
  field.fits = width <= rest.size() && all_blanks(rest.substr(stop, width - std::min(stop, width)));
  return field;
}

std::string problem(std::size_t axis, std::string_view text, std::string_view what) {
  std::string message = "the ";
  message.append(kAxisNames[axis]).append(" coordinate \"");
  message.append(message_text(text, kLongestQuoted)).append("\" ");
  return message.append(what);
}

// The value of one coordinate text, or the problem with it. The whole text
// is read: trivert copies coordinates of any length into the scene, and what
// it writes the preview reads.
std::string scan_into(std::string_view text, std::size_t axis, double& value) {
  if (text.empty()) return {};
  try {
    value = read_whole_number(text);
    return {};
  } catch (const RunFailure& failure) {
    if (failure.code() == code::kOverflow) return problem(axis, text, "is too large");
    return problem(axis, text, "is not a number");
  }
}

}  // namespace

CornerRead read_corner(std::string_view vertex) {
  CornerRead read;
  std::size_t at = 0;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const bool last = axis == 2;
    // X and Y never begin with a blank, so a blank there is an empty one; a Z
    // made by the extrusion may begin with one blank.
    const std::size_t lead = last && vertex.substr(at).starts_with(' ') ? 1 : 0;
    const Field field = field_at(vertex, at, lead);
    const bool fits = field.fits && (last ? field.end == vertex.size()
                                          : vertex.substr(field.end, 2) == kSeparator);
    if (!fits || (lead == 1 && field.coordinate.empty())) {
      read.problem = "the corner is not \"X  Y  Z\" as trivert writes it";
      return read;
    }
    read.problem = scan_into(field.coordinate, axis, read.corner[axis]);
    if (!read.problem.empty()) return read;
    at = field.end + kSeparator.size();
  }
  return read;
}

}  // namespace trivert
