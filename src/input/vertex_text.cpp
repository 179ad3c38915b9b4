#include "input/vertex_text.h"

namespace trivert {
namespace {

constexpr char kBlank = ' ';

bool is_comment(std::string_view record) { return record.starts_with("/*"); }

// One token from position `at` on (0-based): blanks skipped, then every
// character up to the next blank or the end. `at` is left on that blank.
void scan_token(std::string_view record, std::size_t& at, std::string& token) {
  token.clear();
  while (at < record.size() && record[at] == kBlank) ++at;
  std::size_t start = at;
  while (at < record.size() && record[at] != kBlank) ++at;
  token.append(record.substr(start, at - start));
}

void tidy(std::string& text) {
  if (text.starts_with("-.") || text.starts_with(" .")) text.insert(1, 1, '0');
}

void pad(std::string& text) {
  if (!text.empty() && text.size() < kCoordinateFieldWidth) {
    text.append(kCoordinateFieldWidth - text.size(), kBlank);
  }
}

void format_coordinate(std::string& text) {
  tidy(text);
  pad(text);
}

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
  std::size_t at = 0;
  scan_token(record, at, into.x);
  scan_token(record, at, into.y);
  scan_token(record, at, into.z);
}

void format_coordinates(CoordinateTexts& coordinates) {
  format_coordinate(coordinates.x);
  format_coordinate(coordinates.y);
  format_coordinate(coordinates.z);
}

void compose_vertex_text(const CoordinateTexts& coordinates, std::string& vertex) {
  vertex.assign(coordinates.x);
  vertex.append("  ");
  vertex.append(coordinates.y);
  vertex.append("  ");
  vertex.append(coordinates.z);
}

void vertex_text_from_record(std::string_view record, CoordinateTexts& coordinates,
                             std::string& vertex) {
  split_vertex_record(record, coordinates);
  format_coordinates(coordinates);
  compose_vertex_text(coordinates, vertex);
}

}  // namespace trivert
