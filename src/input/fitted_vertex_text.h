#pragma once

#include <string>
#include <string_view>

#include "input/vertex_text.h"

namespace trivert {

// The quick way to the vertex text of the common record: three tokens that
// FormattedCoordinate calls fitted, each of at most nine characters, so that
// the text is always kFittedVertexSize long. The tokens are laid over blanks
// a word at a time, from the heads the record's cut gave them.
//
// Gives true with `vertex` replaced by the same text the general vertex text
// path gives. Gives false for every other record, leaving `vertex` holding
// anything: the caller then builds the text the general way. Reads nothing
// outside the record. Raises nothing.
bool fitted_vertex_text(const VertexRecordTexts& texts, std::string& vertex);
// The same for a record not cut yet.
bool fitted_vertex_text(std::string_view record, std::string& vertex);

}  // namespace trivert
