#pragma once

#include <string>
#include <string_view>

namespace trivert {

// The quick way to the vertex text of the common record: three tokens of one
// to nine characters, none beginning "-.", so that each fills its field of
// ten exactly and the text is always 34 characters. The tokens are found and
// laid over blanks eight bytes at a time.
//
// Gives true with `vertex` replaced by the same text the general vertex text
// path gives. Gives false for every other record, leaving `vertex` holding
// anything: the caller then builds the text the general way. Reads nothing
// outside the record. Raises nothing.
bool plain_vertex_text(std::string_view record, std::string& vertex);

}  // namespace trivert
