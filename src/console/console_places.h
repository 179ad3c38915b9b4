#pragma once

#include <cstdint>

namespace trivert {

// Every place in the console folder that raises a failure; the second half
// of a failure location in Area::kConversion, the dialogue's area, which the
// console shares with the conversion folder (conversion_places.h). The two
// lists share one numbering: numbers are never reused or changed, so a
// location always names the same place; new places go at the end of either
// list with the next number free in both.
enum class ConsolePlace : std::uint16_t {
  kTextColour = 1,        // set_text_colour with a colour outside 0 to 31
  kAnswerInputEnded = 2,  // redirected standard input ran out while an answer was read
};

}  // namespace trivert
