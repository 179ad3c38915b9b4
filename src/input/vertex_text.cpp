#include "input/vertex_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "input/fitted_vertex_text.h"

namespace trivert {
namespace {

constexpr char kBlank = ' ';
constexpr std::string_view kSeparator = "  ";
static_assert(kFittedVertexSize == 3 * kCoordinateFieldWidth + 2 * kSeparator.size());

bool is_comment(std::string_view record) { return record.starts_with("/*"); }

// The three tokens of a record as views into it: cut at blanks, the scan
// position carried from one token to the next, missing tokens empty. The end
// of a token is found with memchr, which outruns a byte loop even on the
// short tokens of a vertex.
template <std::size_t kCount = 3>
std::array<std::string_view, kCount> tokens_of(std::string_view record) {
  std::array<std::string_view, kCount> tokens;
  const char* at = record.data();
  const char* const end = at + record.size();
  for (std::string_view& token : tokens) {
    while (at != end && *at == kBlank) ++at;
    if (at == end) break;
    const void* blank = std::memchr(at, kBlank, static_cast<std::size_t>(end - at));
    const char* stop = blank != nullptr ? static_cast<const char*>(blank) : end;
    token = {at, static_cast<std::size_t>(stop - at)};
    at = stop;
  }
  return tokens;
}

void format_coordinate(std::string& text) {
  if (FormattedCoordinate::unchanged(text)) return;
  FormattedCoordinate formatted(text);
  const std::size_t size = text.size();
  text.resize(formatted.size);
  formatted.text = {text.data(), size};  // where the text stands after the resize
  formatted.put(text.data());
}

bool fills_field_as_is(std::string_view text) {
  return text.size() == kCoordinateFieldWidth && FormattedCoordinate::unchanged(text);
}

// Three texts that each fill their field as they stand, as every formatted
// one of the most common vertex does: copies of a fixed size.
void compose_fitted(const std::array<std::string_view, 3>& texts, std::string& vertex) {
  vertex.resize(kFittedVertexSize);
  char* at = vertex.data();
  std::memcpy(at, texts[0].data(), kCoordinateFieldWidth);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    at += kCoordinateFieldWidth;
    std::memcpy(at, kSeparator.data(), kSeparator.size());
    at += kSeparator.size();
    std::memcpy(at, texts[i].data(), kCoordinateFieldWidth);
  }
}

// X, two blanks, Y, two blanks, Z, each formatted on the way; sized once and
// filled in place.
void compose(const std::array<std::string_view, 3>& texts, std::string& vertex) {
  if (fills_field_as_is(texts[0]) && fills_field_as_is(texts[1]) && fills_field_as_is(texts[2])) {
    return compose_fitted(texts, vertex);
  }
  const std::array<FormattedCoordinate, 3> parts{
      FormattedCoordinate(texts[0]), FormattedCoordinate(texts[1]), FormattedCoordinate(texts[2])};
  vertex.resize(parts[0].size + parts[1].size + parts[2].size + 2 * kSeparator.size());
  char* at = vertex.data();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      *at++ = kBlank;
      *at++ = kBlank;
    }
    at = parts[i].put(at);
  }
}

constexpr std::size_t kFieldStep = kCoordinateFieldWidth + kSeparator.size();

}  // namespace

std::array<std::string_view, 4> vertex_record_texts(std::string_view record) {
  return tokens_of<4>(record);
}

const std::string& next_vertex_record(RecordReader& reader, bool skip_empty) {
  for (;;) {
    const std::string& record = reader.read_record();
    if (is_comment(record)) continue;
    if (skip_empty && record.empty()) continue;
    return record;
  }
}

void split_vertex_record(std::string_view record, CoordinateTexts& into) {
  const std::array<std::string_view, 3> tokens = tokens_of(record);
  into.x.assign(tokens[0]);
  into.y.assign(tokens[1]);
  into.z.assign(tokens[2]);
}

void format_coordinates(CoordinateTexts& coordinates) {
  format_coordinate(coordinates.x);
  format_coordinate(coordinates.y);
  format_coordinate(coordinates.z);
}

void compose_vertex_text(const CoordinateTexts& coordinates, std::string& vertex) {
  compose({coordinates.x, coordinates.y, coordinates.z}, vertex);
}

void vertex_text_from_record(std::string_view record, CoordinateTexts& coordinates,
                             std::string& vertex) {
  if (fitted_vertex_text(record, vertex)) {
    // Each field of a fitted vertex text is its formatted coordinate text.
    coordinates.x.assign(vertex.data(), kCoordinateFieldWidth);
    coordinates.y.assign(vertex.data() + kFieldStep, kCoordinateFieldWidth);
    coordinates.z.assign(vertex.data() + 2 * kFieldStep, kCoordinateFieldWidth);
    return;
  }
  split_vertex_record(record, coordinates);
  format_coordinates(coordinates);
  compose_vertex_text(coordinates, vertex);
}

void vertex_text_from_record(std::string_view record, std::string& vertex) {
  if (fitted_vertex_text(record, vertex)) return;
  compose(tokens_of(record), vertex);
}

}  // namespace trivert
