#pragma once

#include <string>

#include "conversion/conversion_request.h"
#include "input/point_list_reader.h"

namespace trivert {

// The failure line of a point list's line that is not a point, ended by a
// line feed, with the place as editors take it:
//   trivert: NAME:LINE:COLUMN: WHAT
// NAME is the input's name as given (escaped), WHAT says what is wrong and
// what a point is; the text concerned is shown escaped.
std::string point_refusal_line(const PointRefusal& refusal, const ConversionRequest& request);

}  // namespace trivert
