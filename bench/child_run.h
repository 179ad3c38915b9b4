#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trivert::bench {

// What one run of a program cost, seen from outside as a user's shell sees it.
struct ChildCost {
  int exit_status = -1;           // the exit status, or -1 when it did not exit normally
  double seconds = 0;             // from just before the start to the end of the process
  std::uint64_t read_calls = 0;   // read-like system calls (syscr of /proc/<pid>/io)
  std::uint64_t write_calls = 0;  // write-like system calls (syscw)
  long peak_rss_kib = 0;          // peak resident memory (ru_maxrss)
  double user_seconds = 0;        // processor time in the program's own code
  double system_seconds = 0;      // processor time in the kernel on its behalf
};

// Runs `argv` in the current folder through `launcher` (child_launcher, which
// measures it) with standard input from `stdin_path` and standard output and
// error into `stdout_path`. The run gets a session of its own, so it has no
// controlling terminal and never draws on the one the benchmark runs in.
// Throws std::runtime_error when the launcher cannot run or report.
ChildCost run_child(const std::string& launcher, const std::vector<std::string>& argv,
                    const std::string& stdin_path, const std::string& stdout_path);

}  // namespace trivert::bench
