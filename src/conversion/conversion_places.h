#pragma once

#include <cstdint>

namespace trivert {

// Every place in the conversion folder that raises a failure; the second half
// of a failure location in Area::kConversion. Numbers are never reused or
// changed, so a location always names the same place; new places go at the
// end with the next free number.
enum class ConversionPlace : std::uint16_t {
  kTextColour = 1,        // set_text_colour with a colour outside 0 to 31
  kAnswerInputEnded = 2,  // redirected standard input ran out while an answer was read
  kMemoryRanOut = 3,      // an allocation failed outside the conversion's guard
};

}  // namespace trivert
