#pragma once

#include <string>
#include <string_view>

namespace trivert {

// The command line's texts, each kept once: the synopsis (the four forms of
// the command, which a wrong use shows), the whole usage text that --help
// shows (the synopsis, then what the program asks and every option), and the
// line that points from a wrong use to --help.
std::string_view synopsis_text();
std::string usage_text();
std::string_view more_help_text();

}  // namespace trivert
