#include "input/vertex_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "input/plain_vertex_text.h"

namespace trivert {
namespace {

constexpr char kBlank = ' ';
constexpr std::string_view kSeparator = "  ";
static_assert(kPlainVertexSize == 3 * kCoordinateFieldWidth + 2 * kSeparator.size());

bool is_comment(std::string_view record) { return record.starts_with("/*"); }

// The three tokens of a record as views into it: cut at blanks, the scan
// position carried from one token to the next, missing tokens empty. The end
// of a token is found with memchr, which outruns a byte loop even on the
// short tokens of a vertex.
std::array<std::string_view, 3> tokens_of(std::string_view record) {
  std::array<std::string_view, 3> tokens;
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

// "-." and " ." gain a zero after their first character.
bool needs_zero(std::string_view text) { return text.starts_with("-.") || text.starts_with(" ."); }

// Texts of 1 to 9 characters fill the field; others stay as they are.
std::size_t padded_size(std::size_t size) {
  return size >= 1 && size < kCoordinateFieldWidth ? kCoordinateFieldWidth : size;
}

// A coordinate text on its way into a vertex text: whether tidying gives it
// a zero, and its size once tidied and padded.
struct Formatted {
  explicit Formatted(std::string_view text)
      : text(text), zero(needs_zero(text)), size(padded_size(text.size() + (zero ? 1 : 0))) {}
  std::string_view text;
  bool zero;
  std::size_t size;
};

// Writes the tidied and padded text at `at`; gives the end of what it wrote.
char* put_formatted(const Formatted& formatted, char* at) {
  std::string_view text = formatted.text;
  char* end = at + formatted.size;
  if (formatted.zero) {
    *at++ = text.front();
    *at++ = '0';
    text.remove_prefix(1);
  }
  at = std::copy(text.begin(), text.end(), at);
  std::fill(at, end, kBlank);
  return end;
}

void format_coordinate(std::string& text) {
  if (needs_zero(text)) text.insert(1, 1, '0');
  if (padded_size(text.size()) > text.size()) {
    text.append(padded_size(text.size()) - text.size(), kBlank);
  }
}

// X, two blanks, Y, two blanks, Z, each formatted on the way; sized once and
// filled in place.
void compose_formatted(const std::array<std::string_view, 3>& texts, std::string& vertex) {
  const std::array<Formatted, 3> parts{Formatted(texts[0]), Formatted(texts[1]),
                                       Formatted(texts[2])};
  vertex.resize(parts[0].size + parts[1].size + parts[2].size + 2 * kSeparator.size());
  char* at = put_formatted(parts[0], vertex.data());
  for (std::size_t i = 1; i < parts.size(); ++i) {
    *at++ = kBlank;
    *at++ = kBlank;
    at = put_formatted(parts[i], at);
  }
}

bool fills_its_field(std::string_view text) { return text.size() == kCoordinateFieldWidth; }

// Three texts that each fill their field exactly, the most common vertex:
// copies of a fixed size.
void compose_fields(const std::array<std::string_view, 3>& texts, std::string& vertex) {
  vertex.resize(kPlainVertexSize);
  char* at = vertex.data();
  std::memcpy(at, texts[0].data(), kCoordinateFieldWidth);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    at += kCoordinateFieldWidth;
    *at++ = kBlank;
    *at++ = kBlank;
    std::memcpy(at, texts[i].data(), kCoordinateFieldWidth);
  }
}

constexpr std::size_t kFieldStep = kCoordinateFieldWidth + kSeparator.size();

}  // namespace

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
  const std::array<std::string_view, 3> texts{coordinates.x, coordinates.y, coordinates.z};
  if (fills_its_field(texts[0]) && fills_its_field(texts[1]) && fills_its_field(texts[2])) {
    return compose_fields(texts, vertex);
  }
  vertex.resize(texts[0].size() + texts[1].size() + texts[2].size() + 2 * kSeparator.size());
  char* at = vertex.data();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) at = std::copy(kSeparator.begin(), kSeparator.end(), at);
    at = std::copy(texts[i].begin(), texts[i].end(), at);
  }
}

void vertex_text_from_record(std::string_view record, CoordinateTexts& coordinates,
                             std::string& vertex) {
  if (plain_vertex_text(record, vertex)) {
    // Each field of a plain vertex text is its formatted coordinate text.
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
  if (plain_vertex_text(record, vertex)) return;
  compose_formatted(tokens_of(record), vertex);
}

}  // namespace trivert
