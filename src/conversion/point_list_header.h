#pragma once

#include "conversion/conversion_request.h"
#include "input/point_list_reader.h"

namespace trivert {

// The seven header records of a point list's conversion, which the list
// itself lacks: what made the file, the input's name and the options asked
// for. For the scene each is a comment of the scene language ("/* ... */");
// for OBJ, whose writer makes each header record a "#" comment, the words
// alone. A name's control bytes are shown as '?', and a "*/" in it cannot end
// the comment. Raises only std::bad_alloc.
PointListHeader point_list_header(const ConversionRequest& request);

}  // namespace trivert
