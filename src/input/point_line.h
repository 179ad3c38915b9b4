#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trivert {

// One line of a plain point list, as spreadsheets, CAD and GIS programs
// write them: two or three numbers separated by blanks, tabs, commas or
// semicolons in any mixture, each read whole by the program's scanner. A
// line of blanks and separators only, or one whose first text begins with
// "#", holds nothing.

// What keeps a line from being a point.
enum class PointFault : std::uint8_t {
  kNone,
  kNotANumber,    // a text that the scanner does not read whole as a number
  kOneNumber,     // a single number
  kFourthNumber,  // more than three texts
  kDecimalComma,  // a comma between digits in a line that cannot mean it as a separator
  kEmptyField,    // two commas or semicolons with nothing between, or one first
  kLineTooLong,   // more bytes than a record may hold (the reader says this one)
};

struct PointLine {
  enum class Kind : std::uint8_t { kNothing, kPoint, kFault };
  Kind kind = Kind::kNothing;
  // For a point: X, Y and, when the line has three, Z (`count` 2 or 3).
  std::array<std::string_view, 3> numbers;
  std::size_t count = 0;
  // For a fault: what, the byte column counted from 1, and the text it
  // concerns (a view into the line; empty for an empty field).
  PointFault fault = PointFault::kNone;
  std::size_t column = 0;
  std::string_view text;
  // Whether any text of the line is a number; a first line with none is a
  // column heading.
  bool holds_number = false;
};

// Reads one line, without its line end. The views are into `line`. Raises
// nothing.
PointLine read_point_line(std::string_view line);
// Reads the line at the start of `bytes`, up to their first CR or LF, into
// `read` (the fields its kind tells of); gives where that CR or LF stands,
// the bytes' size when they hold none.
std::size_t read_point_line_at(std::string_view bytes, PointLine& read);
// The same for the common line alone, in one short pass: two or three plain
// decimals of at most 15 bytes each, between each two a separator (the same
// one throughout) and perhaps a blank, then a CR or LF. False for any other line,
// leaving `read` and `end` of no use; read_point_line_at reads the line
// taken as the same point.
bool read_common_point_line(std::string_view bytes, PointLine& read, std::size_t& end);

// Whether the scanner reads the whole text as one number (an empty text is
// none). Plain decimals are judged by their spelling alone; every other text
// is given to the scanner. Raises nothing.
bool is_point_number(std::string_view text);

}  // namespace trivert
