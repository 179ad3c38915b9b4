#pragma once

#include <string_view>

namespace trivert {

// The fixed message of a failure code; "Unprintable error" for a code
// without a row of its own.
std::string_view failure_message(int code);

}  // namespace trivert
