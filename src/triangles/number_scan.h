#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// A plain decimal read as the scanner reads it, bit for bit, only sooner: an
// optional sign, digits with at most one point among them, and at most 18
// digits from the first nonzero one (as many as the scanner's accumulator
// holds). The digits go through the scanner's own rounding (through the
// power-of-ten table, to 64 bits, then to 53), which is not always the
// correctly rounded value. A minus zero is zero, as the scanner reads it.
// None for every other text, the empty one included. Raises nothing.
std::optional<double> read_plain_decimal(std::string_view text);
// The same with the text's first eight bytes at hand as a little-endian word
// (the first byte lowest, bytes past the text's end zero), as the vertex
// texts of a record carry them.
std::optional<double> read_plain_decimal(std::string_view text, std::uint64_t head);

// A whole text read as one number, however long: its 64-bit value as
// scan_real64 gives it (an empty text is 0). A plain decimal is read by
// read_plain_decimal, every other text by the scanner. Raises 13 "Type
// mismatch" when the scanner stops before the text's end, and what
// scan_real64 raises.
double read_whole_number(std::string_view text);

}  // namespace trivert
