#pragma once

namespace trivert {

// Answers a command line with arguments: "--help" prints the usage and gives
// 0, "--version" prints "trivert 2.0" and gives 0, anything else prints the
// usage to standard error and gives 2. Returns the exit status.
int answer_arguments(int argc, char** argv);

}  // namespace trivert
