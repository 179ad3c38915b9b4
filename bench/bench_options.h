#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "case_measure.h"

namespace trivert::bench {

// What one benchmark run measures, from its command line:
//   --smoke          only 10^4 vertices, one run, no targets judged
//   --runs N         timed runs per case (default 9); medians are reported
//   --sizes A,B,...  vertex counts (default 10000,100000,1000000)
//   --dir PATH       where the temporary folder goes (default $TMPDIR or /tmp)
//   --trivert PATH   the program to measure (default: the one built with this)
//   --keep           leave the temporary folder in place
//   --no-pin         let the system move the runs between processors
struct BenchOptions {
  std::vector<std::size_t> sizes = {10000, 100000, 1000000};
  int runs = 9;
  bool smoke = false;
  bool keep = false;
  bool pin = true;
  std::string parent_dir;
  Programs programs;
};

// Throws std::invalid_argument with a usage line on anything it does not know.
BenchOptions parse_bench_options(int argc, char** argv, const Programs& built);

}  // namespace trivert::bench
