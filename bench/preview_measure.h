#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "case_measure.h"

namespace trivert::bench {

// The time to draw a polygon scene with `trivert --preview` beside the time
// to convert the vertex list into it, both as a user runs them.
struct PreviewResult {
  std::size_t vertices = 0;
  std::uint64_t scene_bytes = 0;
  std::uint64_t picture_bytes = 0;
  double conversion_seconds = 0;
  double preview_seconds = 0;
  long peak_rss_kib = 0;  // of the preview
  std::string problem;    // empty when every run ended as it should
};

// Writes the vertex list of `vertices` into the current folder, then runs
// `runs` pairs of conversion and preview; medians.
PreviewResult measure_preview(const Programs& programs, std::size_t vertices, int runs);

void print_preview(std::ostream& out, const PreviewResult& result);

}  // namespace trivert::bench
