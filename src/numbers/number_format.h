#pragma once

#include "numbers/number_text.h"

namespace trivert {

// The number text of a single: a sign character ("-", or a blank for every
// value that is not negative, -0 included), then seven significant digits at
// most, rounded half up, in fixed notation when that needs no more than seven
// digits before and seven after the point, in exponent notation otherwise.
// Works in a fixed buffer; raises nothing.
SingleText format_single_text(float value);

}  // namespace trivert
