#pragma once

#include <string_view>

#include "triangles/number_text.h"

namespace trivert {

// Reads one number, decimal or radix, from the start of a text as a 64-bit
// real, with the end position after it and its type mark. Raises RunFailure 6
// "Overflow" when a decimal number reaches the largest 64-bit real plus half a
// unit, and 13 "Type mismatch" when a "%" or "&" mark follows a number that is
// no whole number of the mark's range; the mismatch is checked first. Rounding
// to a single is the caller's.
ScanResult scan_real64(std::string_view text);

}  // namespace trivert
