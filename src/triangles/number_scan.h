#pragma once

#include <cstddef>
#include <string_view>

#include "triangles/number_reader.h"
#include "triangles/number_text.h"

namespace trivert {

// Reads one number, decimal or radix, from the start of a text as a 64-bit
// real, with the end position after it and its type mark. Raises RunFailure 6
// "Overflow" when a decimal number reaches the largest 64-bit real plus half a
// unit, and 13 "Type mismatch" when a "%" or "&" mark follows a number that is
// no whole number of the mark's range; the mismatch is checked first. Rounding
// to a single is the caller's.
//
// The scan sees `window` characters from where the number starts (after the
// prefix of a radix number): the number rules' 255 unless a caller that must
// read a longer text whole, such as the preview of a scene, asks for more.
ScanResult scan_real64(std::string_view text, std::size_t window = NumberReader::kWindow);

// A whole text read as one number, however long: its 64-bit value as
// scan_real64 gives it (an empty text is 0). Plain decimals of at most 15
// digits ([-]digits[.digits]) are read straight, by one correctly rounded
// division, which is the value the scanner gives them; every other text goes
// to the scanner. Raises 13 "Type mismatch" when the scanner stops before the
// text's end, and what scan_real64 raises.
double read_whole_number(std::string_view text);

}  // namespace trivert
