#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "case_measure.h"

namespace trivert::bench {

// The time to draw a scene with `trivert --preview` beside the time to
// convert its vertex list into it, both as a user runs them, on the one
// processor every run is pinned to.
struct PreviewResult {
  std::string name;
  std::size_t vertices = 0;
  std::uint64_t scene_bytes = 0;
  std::uint64_t picture_bytes = 0;
  double conversion_seconds = 0;
  double preview_seconds = 0;
  long peak_rss_kib = 0;  // of the preview
  // A headless browser's time from its start to the picture's screenshot;
  // negative when not asked for or no browser was found.
  double browser_seconds = -1;
  double ratio_goal = 0;    // preview over conversion, at most; 0 for none
  double seconds_goal = 0;  // the preview's time, at most; 0 for none
  // Whether the goals are judged at this size: at 10^6 vertices, and for the
  // examples, small at any size, at every size.
  bool judged = false;
  std::string problem;  // empty when every run ended as it should
};

// Chromium on PATH (or named by TRIVERT_CHROMIUM), empty when there is none.
std::string find_browser();

// At `vertices` (written into the current folder): the benchmark's random
// polygon list as a fan (judged by its time alone: its triangles are huge
// and overlap each other thousands of times, which no user makes), a
// circle's fan and the solid standing on it, then each example of
// `examples` (its list and answers); `runs` pairs of conversion and preview
// each, medians. With a `browser`, the random fan's picture is opened in
// it once, headless, to a screenshot.
std::vector<PreviewResult> measure_previews(const Programs& programs, std::size_t vertices,
                                            int runs, const std::string& browser,
                                            const std::string& examples);

// The figures, and against the goals at 10^6 vertices (the examples at
// every size): the random fan drawn within 30 s, the others within 3 times
// their conversion; peak
// memory at most 16 MiB; the picture at most 40 MB, opened by the browser
// in at most 10 s.
void print_previews(std::ostream& out, const std::vector<PreviewResult>& results);

}  // namespace trivert::bench
