#pragma once

#include <array>
#include <string>
#include <string_view>

#include "input/coordinate_text.h"
#include "input/record_reader.h"

namespace trivert {

// The three coordinate texts of one vertex, X, Y and Z, as they stand in the
// record: cut at blanks (code 32 only; a tab is an ordinary character).
struct CoordinateTexts {
  std::string x;
  std::string y;
  std::string z;
};

// Reads records until one is not a comment ("/*" first) and, with skip_empty,
// not empty. No end test of its own: the reader raises 62 at the end. The
// text is the reader's and stays valid until its next read.
const std::string& next_vertex_record(RecordReader& reader, bool skip_empty);

// The first three blank-separated tokens of the record; missing ones empty.
// The texts reuse the storage of `into`.
void split_vertex_record(std::string_view record, CoordinateTexts& into);

// The first four blank-separated texts of the record as views into it: the
// three coordinates and the text after them, missing ones empty.
std::array<std::string_view, 4> vertex_record_texts(std::string_view record);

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

}  // namespace trivert
