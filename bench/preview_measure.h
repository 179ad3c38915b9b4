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
  // The preview's processor time (its own and the kernel's, over all its
  // threads), the median.
  double preview_processor_seconds = 0;
  // How many processors the preview ran on (the conversion runs on one);
  // 0 when the runs were not pinned at all.
  int preview_processors = 0;
  // The preview on one processor, where it draws on one thread; negative
  // when the runs were not pinned.
  double one_processor_seconds = -1;
  long peak_rss_kib = 0;  // of the preview
  // A headless browser's time from its start to the picture's screenshot;
  // negative when no browser was found or asked for.
  double browser_seconds = -1;
  std::string problem;  // empty when every run ended as it should
};

// Chromium on PATH (or named by TRIVERT_CHROMIUM), empty when there is none.
std::string find_browser();

// Writes the vertex list of `vertices` into the current folder, then runs
// `runs` pairs of conversion and preview; medians. Where the runs are
// pinned, the preview, which draws its 3-D view on threads of its own
// beside the rest, may run on two processors, as a user's machine has
// them, and is run on one as well. With a `browser`, it then opens the last picture in it once,
// headless, to a screenshot.
PreviewResult measure_preview(const Programs& programs, std::size_t vertices, int runs,
                              const std::string& browser);

// The figures, and against the goals: a picture of at most 40 MB, drawn in
// at most 1.5 times the conversion's time at 10^6 vertices, opened by the
// browser in at most 10 s at 10^6 vertices and 2 s at 10^5.
void print_preview(std::ostream& out, const PreviewResult& result);

}  // namespace trivert::bench
