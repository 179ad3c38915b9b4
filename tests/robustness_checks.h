#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "program_runner.h"

namespace trivert::testing {

// Checks shared by the robustness and hostile-input tests of the built
// program. Every run must also leave standard error empty: that is where a
// sanitizer build reports a fault it found.

// A run's output for a failure message: its size and its bytes escaped, so
// that an empty output or one of control bytes still shows for what it is.
inline std::string shown_output(const RunResult& run) {
  return std::to_string(run.output.size()) +
         " bytes of output: " + ::testing::PrintToString(run.output);
}

// The failure report of `message`: the report line, status 1, no
// "Conversion Complete", and no key wait on a redirected console.
inline void expect_report(const RunResult& run, const std::string& message) {
  EXPECT_EQ(run.status, 1) << shown_output(run);
  EXPECT_TRUE(has_report_line(run.output, message)) << shown_output(run);
  EXPECT_EQ(run.output.find("Conversion Complete"), std::string::npos);
  EXPECT_EQ(run.output.find("Hit any key"), std::string::npos);
  EXPECT_EQ(run.errors, "");
}

inline void expect_complete(const RunResult& run) {
  EXPECT_EQ(run.status, 0) << shown_output(run);
  EXPECT_NE(run.output.find("\r\nConversion Complete\r\n"), std::string::npos) << shown_output(run);
  EXPECT_EQ(run.errors, "");
}

// A sanitizer build keeps freed memory aside for a while to catch late use;
// a small quarantine keeps its peak size a measure of the program's own use.
// A build without sanitizers ignores the variable.
inline const std::string kSmallQuarantine = "ASAN_OPTIONS=quarantine_size_mb=4";

// The peak resident size of the program in kilobytes, when the machine can
// measure it: `prefix` for run_trivert, then `peak_kilobytes` after the run.
inline bool can_measure_memory() {
  return std::system("test -x /usr/bin/time && /usr/bin/time -f %M true 2>/dev/null") == 0;
}
inline std::string measuring_prefix() { return kSmallQuarantine + " /usr/bin/time -o .peak -f %M"; }
// The last line of what /usr/bin/time wrote; a line about a non-zero exit
// status may stand before it.
inline long peak_kilobytes(const TempFolder& folder) {
  std::string report = folder.read(".peak");
  report.erase(report.find_last_not_of('\n') + 1);
  return std::stol(report.substr(report.find_last_of('\n') + 1));
}

// The tail of a file too large to read whole.
inline std::string file_tail(const std::filesystem::path& path, std::size_t count) {
  std::ifstream file(path, std::ios::binary);
  file.seekg(0, std::ios::end);
  const auto size = static_cast<std::size_t>(file.tellg());
  const std::size_t start = size > count ? size - count : 0;
  file.seekg(static_cast<std::streamoff>(start));
  std::string tail(size - start, '\0');
  file.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  return tail;
}

// Root may read and write any file, so the permission cases run as an
// ordinary user when the tests run as root: the prefix that does it, "" when
// no switch is needed, or nothing when it cannot be done here.
inline std::optional<std::string> as_ordinary_user(const TempFolder& folder) {
  if (std::system("test \"$(id -u)\" = 0") != 0) return "";
  if (std::system("command -v setpriv >/dev/null && id nobody >/dev/null 2>&1") != 0) {
    return std::nullopt;
  }
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  return "setpriv --reuid=nobody --regid=nogroup --clear-groups";
}

}  // namespace trivert::testing
