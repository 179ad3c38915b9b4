#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "case_measure.h"

namespace trivert::bench {

// One command line measured beside another on the same input "in.vtx" in the
// current folder, both as a user runs them: medians of the runs, the larger
// peak memory of each, and the size of what each wrote into "out".
struct SideBySide {
  std::string name;
  std::size_t corners = 0;
  double base_seconds = 0;
  double seconds = 0;
  long base_peak_kib = 0;
  long peak_kib = 0;
  std::uint64_t base_bytes = 0;
  std::uint64_t bytes = 0;
  std::string problem;  // empty when every run exited 0
};

// `base` and `measured` are the arguments after the program's name; each
// names "in.vtx" and "out".
SideBySide measure_side_by_side(const Programs& programs, const std::string& name,
                                std::size_t corners, const std::vector<std::string>& base,
                                const std::vector<std::string>& measured, int runs);

// The filling of each outline of outlines_of() at each size, beside the fan
// of the same list; then, at the largest size, the closed solid of the comb
// beside its plain walls, and each mesh format beside the scene file of the
// benchmark's polygon list.
std::vector<SideBySide> measure_shapes_and_formats(const Programs& programs,
                                                   const std::vector<std::size_t>& sizes, int runs);

void print_side_by_side(std::ostream& out, const std::vector<SideBySide>& rows);

}  // namespace trivert::bench
