#pragma once

#include <string>
#include <string_view>

namespace trivert {

// Decimal texts in the one common form that readers other than this
// program's scanner take (OBJ viewers, mesh tools), and the shortest such
// text that the scanner itself reads back. Pure functions; raise nothing
// but std::bad_alloc.

// Whether `text` is in the form every reader of decimals takes as it
// stands: an optional sign, digits, an optional point with digits on both
// sides, an optional exponent of "e" or "E", an optional sign and digits.
bool is_common_decimal(std::string_view text);

// The shortest text in that form that reads back as `value` (a finite
// double), in plain digits or with an exponent, whichever is shorter:
// "0.5", "16", "1e+16", "-2.5e-07".
std::string shortest_decimal(double value);

// The shortest text in that form that this program's scanner reads back as
// `value` (a finite double), in the same plain or exponent form, "0" for a
// zero. The scanner rounds in its own way (number_scan.h), which is not
// always the correct one: where it reads shortest_decimal's text back as
// another double, a neighbour of that text in its last digit, or a text
// of more digits, is the one.
std::string shortest_scanned_decimal(double value);

}  // namespace trivert
