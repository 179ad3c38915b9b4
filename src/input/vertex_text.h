#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "input/coordinate_text.h"
#include "input/record_source.h"

namespace trivert {

// The three coordinate texts of one vertex, X, Y and Z, as they stand in the
// record: cut at blanks (code 32 only; a tab is an ordinary character).
struct CoordinateTexts {
  std::string x;
  std::string y;
  std::string z;
};

// Reads records until one is not a comment ("/*" first) and, with skip_empty,
// not empty; none at the end of the input. The text is the reader's and
// stays valid until its next read. Raises what the reader raises.
const std::string* next_vertex_record(RecordSource& reader, bool skip_empty);

// The first three blank-separated tokens of the record; missing ones empty.
// The texts reuse the storage of `into`.
void split_vertex_record(std::string_view record, CoordinateTexts& into);

// One text of a vertex record: a view into the record, and its first eight
// bytes as a little-endian word (the first byte lowest, bytes past the text
// zero), for the readers that take it eight bytes at a time.
struct RecordToken {
  std::string_view text;
  std::uint64_t head = 0;
};

// The first four blank-separated texts of a record: X, Y, Z and the text
// after them (missing ones empty), and the record from that fourth text on
// (`rest`). The one rule for where a vertex text begins and ends: the vertex
// text, the coordinates and the command line's checks all take their texts
// from here, so that a record is cut once for all of them. The tokens are
// found eight bytes at a time; nothing outside the record is read. Views
// into the record, valid as long as it is.
struct VertexRecordTexts {
  std::array<RecordToken, 4> tokens;
  std::string_view rest;
};
VertexRecordTexts vertex_record_texts(std::string_view record);

// Tidies and pads X, then Y, then Z, as FormattedCoordinate says.
void format_coordinates(CoordinateTexts& coordinates);

// X, two blanks, Y, two blanks, Z, each formatted on the way, into `vertex`
// (its storage reused). Texts formatted already stay as they are.
void compose_vertex_text(const CoordinateTexts& coordinates, std::string& vertex);

// Split, format and compose: the vertex text of a fresh record, with its
// formatted coordinate texts left in `coordinates`.
void vertex_text_from_record(std::string_view record, CoordinateTexts& coordinates,
                             std::string& vertex);
// The same vertex text when the coordinate texts are not wanted: composed
// straight from the record's tokens, with no text of its own per coordinate.
void vertex_text_from_record(std::string_view record, std::string& vertex);

// Both again from a record already cut.
void vertex_text_from_texts(const VertexRecordTexts& texts, CoordinateTexts& coordinates,
                            std::string& vertex);
void vertex_text_from_texts(const VertexRecordTexts& texts, std::string& vertex);

}  // namespace trivert
