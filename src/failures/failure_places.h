#pragma once

#include <cstdint>

namespace trivert {

// Every place in the failures folder that raises a failure; the second half
// of a failure location in Area::kFailures. Numbers are never reused or
// changed, so a location always names the same place; new places go at the
// end.
enum class FailuresPlace : std::uint16_t {
  kMemoryWhileGuarded = 1,  // an allocation failed inside the trap's guard
};

}  // namespace trivert
