#pragma once

#include <cstdint>

#include "console/console_places.h"

namespace trivert {

// Every place in the conversion folder that raises a failure; the second half
// of a failure location in Area::kConversion. The console's places
// (console_places.h) share the area and its numbering, so a number is taken
// by one list only; numbers are never reused or changed, and new places go
// at the end with the next number free in both lists.
enum class ConversionPlace : std::uint16_t {
  kMemoryRanOut = 3,  // an allocation failed outside the conversion's guard
};

static_assert(static_cast<std::uint16_t>(ConversionPlace::kMemoryRanOut) >
                  static_cast<std::uint16_t>(ConsolePlace::kAnswerInputEnded),
              "the conversion's places follow the console's in the one area");

}  // namespace trivert
