#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numbers/number_reader.h"
#include "numbers/number_text.h"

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

// The scanner's one rounding of a decimal: `accumulator`, its `taken`
// digits (the first of them nonzero, at most kDecimalAccumulatorDigits),
// filled up with zeros to that many, scaled by 10^k through the power-of-ten
// table and rounded to 64 bits, then to a 64-bit real with the sign. False
// when the magnitude reaches the overflow bound. No digit taken is 0,
// whatever the sign. Raises nothing.
inline constexpr int kDecimalAccumulatorDigits = 18;
bool real64_of_digits(std::uint64_t accumulator, int taken, int k, bool negative, double& result);

// A whole text read as one number, however long: its 64-bit value as
// scan_real64 gives it (an empty text is 0). A plain decimal is read by
// read_plain_decimal (plain_decimal.h), every other text by the scanner.
// Raises 13 "Type mismatch" when the scanner stops before the text's end,
// and what scan_real64 raises.
double read_whole_number(std::string_view text);

// A coordinate text read whole as a number, for the uses that compute with
// its value or write it for other readers: read_whole_number, and 13 "Type
// mismatch" for a text holding a tab, a carriage return or a line feed,
// which the scanner passes over inside a number (so "6\t3\t0", three numbers
// that lost their blanks, is no 630).
double read_coordinate_number(std::string_view text);

}  // namespace trivert
