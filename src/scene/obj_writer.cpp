#include "scene/obj_writer.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "numbers/number_scan.h"
#include "numbers/shortest_decimal.h"

namespace trivert {
namespace {

constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The record as a comment that shows every byte and hides none: no control
// byte reaches a viewer, and an escape cannot be mistaken for text.
std::string printable(std::string_view record) {
  std::string shown;
  shown.reserve(record.size());
  for (const char c : record) {
    // Unsigned, so that a byte such as 0xE9 shifts down to 14 and indexes "E" rather than a
    // negative place.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      shown += "\\\\";
    } else if (byte >= 32 && byte <= 126) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHexDigits[byte >> 4];
      shown += kHexDigits[byte & 0xF];
    }
  }
  return shown;
}

}  // namespace

ObjWriter::ObjWriter(Platform& platform, const RecordSource& input)
    : input_(input), channel_(platform) {}

void ObjWriter::copy_header_record(std::string_view text) {
  channel_.write_text(text.empty() ? "#" : "# ");
  channel_.write_text(printable(text));
  channel_.write_text(kLineEnd);
}

void ObjWriter::begin_object() {
  channel_.write_text("o ");
  channel_.write_text(object_name_);
  channel_.write_text(kLineEnd);
}

void ObjWriter::write_triangle(const Corner& a, const Corner& b, const Corner& c) {
  // All three are resolved before the "f" goes out, since a new corner writes a whole "v" line of
  // its own. The braces evaluate left to right, so new vertices appear in the order a, b, c.
  const std::array<std::uint64_t, 3> indices{index_of(a), index_of(b), index_of(c)};
  channel_.write_text("f");
  for (const std::uint64_t index : indices) write_number(index);
  channel_.write_text(kLineEnd);
  ++triangles_;
}

void ObjWriter::hold_corners(std::uint64_t count) { held_.assign(count, 0); }

std::uint64_t ObjWriter::index_of(const Corner& corner) {
  if (corner.vertex < held_.size()) {
    std::uint64_t& index = held_[corner.vertex];
    // Indices start at 1, which leaves 0 free as the mark.
    if (index == 0) index = write_vertex(corner.text);
    return index;
  }
  if (const std::uint64_t* index = recent_.find(corner.vertex)) return *index;
  return recent_.keep(corner.vertex, write_vertex(corner.text));
}

// The coordinates are the vertex text's first three blank-separated texts.
std::uint64_t ObjWriter::write_vertex(std::string_view text) {
  channel_.write_text("v");
  std::size_t at = 0;
  for (int axis = 0; axis < 3; ++axis) {
    at = std::min(text.find_first_not_of(' ', at), text.size());
    const std::size_t end = std::min(text.find(' ', at), text.size());
    channel_.write_text(" ");
    write_coordinate(text.substr(at, end - at));
    at = end;
  }
  channel_.write_text(kLineEnd);
  return ++vertices_;
}

// Only a number's bytes reach the line: a text of the common form as it
// stands, any other spelling as its value.
void ObjWriter::write_coordinate(std::string_view text) {
  if (text.empty()) {
    channel_.write_text("0");
  } else if (is_common_decimal(text)) {
    channel_.write_text(text);
  } else {
    channel_.write_text(shortest_decimal(read_coordinate_number(text)));
  }
}

void ObjWriter::write_number(std::uint64_t number) {
  // One blank and at most 20 digits of a 64-bit number, so the conversion always fits.
  std::array<char, 24> digits{};
  digits[0] = ' ';
  const auto end = std::to_chars(digits.data() + 1, digits.data() + digits.size(), number).ptr;
  channel_.write_text({digits.data(), static_cast<std::size_t>(end - digits.data())});
}

}  // namespace trivert
