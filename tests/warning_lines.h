#pragma once

#include <sstream>
#include <string>

namespace trivert::testing {

// The lines of a command line's standard error that are neither warnings nor
// notes: what the conversion failed of. Random lists fold and repeat, so the
// tests that convert them look at these alone.
inline std::string failure_lines(const std::string& errors) {
  std::istringstream lines(errors);
  std::string failures;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(": warning: ") != std::string::npos) continue;
    if (line.find(": note: ") != std::string::npos) continue;
    if (line.find(" more warnings (") != std::string::npos) continue;
    failures += line + "\n";
  }
  return failures;
}

}  // namespace trivert::testing
