// Measures trivert converting vertex lists of growing size in both modes,
// run as a user runs it (answers on standard input, files on disk), against
// the floor: the same 512-byte reads and writes with nothing in between.

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "bench_options.h"
#include "bench_report.h"
#include "case_measure.h"
#include "cpu_pin.h"
#include "preview_measure.h"
#include "side_by_side.h"
#include "vertex_list.h"
#include "work_folder.h"

namespace {

using namespace trivert::bench;

std::vector<CaseResult> measure_all(const BenchOptions& options) {
  std::vector<CaseResult> results;
  for (std::size_t vertices : options.sizes) {
    const std::string list = make_vertex_list(vertices);
    for (const ConversionMode& mode : conversion_modes()) {
      write_file("in.vtx", mode.points       ? as_point_list(list)
                           : mode.line_feeds ? with_line_feeds(list)
                                             : list);
      results.push_back(measure_case(options.programs, mode, vertices, options.runs));
      std::cerr << "  measured " << mode.name << " at " << vertices << " vertices\n";
    }
  }
  return results;
}

bool all_converted(const std::vector<CaseResult>& results) {
  for (const CaseResult& r : results) {
    if (!r.problem.empty()) return false;
  }
  return true;
}

int run(const BenchOptions& options) {
  WorkFolder folder(options.parent_dir, options.keep);
  std::cout << "trivert conversion benchmark: " << options.programs.trivert << '\n'
            << "files in " << folder.path().string() << "; " << options.runs
            << " timed run(s) per case, medians shown\n";
  const int processor = options.pin ? pin_to_current_processor() : -1;
  if (processor >= 0) std::cout << "all runs on processor " << processor << '\n';
  double start = process_start_seconds(options.programs, options.runs * 3);
  std::cout << "process start and end alone (trivert --version): " << std::fixed
            << std::setprecision(2) << start * 1e3 << " ms\n\n";
  std::vector<CaseResult> results = measure_all(options);
  print_case_table(std::cout, results);
  std::cout << "\nconv: the conversion, start to end of the process; floor: 512-byte reads and "
               "writes alone; ratio: median over the timed pairs of conv / floor\n"
               "out MB/s: output megabytes (10^6 bytes) per second; reads, writes: system calls of "
               "the whole process\n(syscr, syscw); fl.rd, fl.wr: those of the floor; user, sys: "
               "processor time of the conversion\n\n";
  // The preview beside the conversion, on the largest lists and the examples.
  const std::string browser = find_browser();
  if (browser.empty()) std::cout << "no chromium found: the pictures are not opened\n";
  const std::vector<PreviewResult> previews = measure_previews(
      options.programs, options.sizes.back(), std::min(options.runs, 3), browser, TRIVERT_EXAMPLES);
  print_previews(std::cout, previews);
  const bool previews_drawn =
      std::all_of(previews.begin(), previews.end(),
                  [](const PreviewResult& result) { return result.problem.empty(); });
  std::cout << '\n';
  const std::vector<SideBySide> shapes =
      measure_shapes_and_formats(options.programs, options.sizes, std::min(options.runs, 3));
  print_side_by_side(std::cout, shapes);
  std::cout << '\n';
  const bool shapes_converted = std::all_of(
      shapes.begin(), shapes.end(), [](const SideBySide& row) { return row.problem.empty(); });
  if (!options.smoke) print_targets(std::cout, results);
  return all_converted(results) && previews_drawn && shapes_converted ? 0 : 1;
}

}  // namespace

// std::invalid_argument derives from std::exception, so its handler must stand first; the other
// way round a usage error would exit with 1 instead of 2.
int main(int argc, char** argv) {
  try {
    return run(parse_bench_options(argc, argv, {TRIVERT_BINARY, TRIVERT_CHILD_LAUNCHER}));
  } catch (const std::invalid_argument& usage) {
    std::cerr << usage.what() << '\n';
    return 2;
  } catch (const std::exception& failure) {
    std::cerr << "conversion_bench: " << failure.what() << '\n';
    return 1;
  }
}
