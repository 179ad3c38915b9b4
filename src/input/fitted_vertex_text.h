#pragma once

#include <string>
#include <string_view>

namespace trivert {

// The quick way to the vertex text of the common record: three tokens that
// FormattedCoordinate calls fitted, each of at most nine characters, so that
// the text is always kFittedVertexSize long. The tokens are found and laid
// over blanks eight bytes at a time.
//
// Gives true with `vertex` replaced by the same text the general vertex text
// path gives. Gives false for every other record, leaving `vertex` holding
// anything: the caller then builds the text the general way. Reads nothing
// outside the record. Raises nothing.
bool fitted_vertex_text(std::string_view record, std::string& vertex);

}  // namespace trivert
