#pragma once

#include <cstdint>

namespace trivert {

// Every place in the numbers room that raises a failure; the second half of
// a failure location in Area::kNumbers. Numbers are never reused or
// changed, so a location always names the same place; new places go at the end.
enum class NumbersPlace : std::uint16_t {
  kScanOverflow = 1,        // a decimal number reached the largest 64-bit real
  kScanSingleOverflow = 2,  // a scanned number too large for the single wanted
  kPercentMismatch = 3,     // "%" after a number that is no 16-bit whole number
  kAmpersandMismatch = 4,   // "&" after a number that is no 32-bit whole number
  kRoundOverflow = 5,       // round_to_single of a value past the largest single
  kSumOverflow = 6,         // add_singles with a sum past the largest single
  kNearestOverflow = 7,     // a corner's coordinate past the largest single
  kNotReadWhole = 8,        // read_whole_number of a text that is not one number
  kControlInNumber = 9,     // read_coordinate_number of a text with a tab, CR or LF
};

}  // namespace trivert
