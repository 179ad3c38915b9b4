#pragma once

#include <array>
#include <string_view>

namespace trivert {

// The single nearest to the number a coordinate text shows, rounded once,
// to nearest with ties to even, subnormals included. The text is read as the
// program's number scanner reads it (NumberText::scan_number: blanks inside
// the number passed over, "D" exponents, radix numbers, type marks, at most
// 18 digits from the first nonzero one, whatever follows the number
// ignored), and the scanner's failures are raised as it raises them. Its
// value is then rounded to a single straight from the decimal digits and
// the power of ten they show, exactly: going through the scanner's 64-bit
// real would round twice, and a decimal just beside the midpoint of two
// singles can land on the midpoint and go the wrong way. A text without
// digits is 0. Raises RunFailure 6 "Overflow" for a value at or past the
// largest single plus half a unit.
float nearest_single(std::string_view coordinate);

// A vertex text's X, Y and Z (its first three blank-separated texts; a
// missing one is 0) as nearest_single reads them.
std::array<float, 3> nearest_singles(std::string_view vertex_text);

}  // namespace trivert
