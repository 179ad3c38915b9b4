#include "side_by_side.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <iostream>

#include "child_run.h"
#include "median.h"
#include "outline_lists.h"
#include "vertex_list.h"
#include "work_folder.h"

namespace trivert::bench {
namespace {

constexpr const char* kInput = "in.vtx";
constexpr const char* kOutput = "out";
constexpr const char* kMessages = "side-by-side.txt";

// What the runs of one command line add up to: every time for the median, the largest peak memory,
// the output size of the latest run, and the message of the latest failure.
struct Runs {
  std::vector<double> seconds;
  long peak_kib = 0;
  std::uint64_t bytes = 0;
  std::string problem;
};

void run_once(const Programs& programs, const std::vector<std::string>& arguments, Runs& runs) {
  // Both command lines write to the same name, so the other one's output is cleared first; the
  // size taken below then belongs to this run, and each run starts without an existing output
  // file.
  remove_file(kOutput);
  std::vector<std::string> argv{programs.trivert};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const ChildCost cost = run_child(programs.launcher, argv, "/dev/null", kMessages);
  if (cost.exit_status != 0) runs.problem = "exit " + std::to_string(cost.exit_status);
  runs.seconds.push_back(cost.seconds);
  runs.peak_kib = std::max(runs.peak_kib, cost.peak_rss_kib);
  runs.bytes = std::filesystem::file_size(kOutput);
}

std::vector<std::string> with(std::initializer_list<std::string> options) {
  std::vector<std::string> arguments(options);
  arguments.push_back(kInput);
  arguments.push_back(kOutput);
  return arguments;
}

}  // namespace

// Expects "in.vtx" to be in place already. `corners` is not checked against it: it only labels the
// row and divides the extra memory when printed.
SideBySide measure_side_by_side(const Programs& programs, const std::string& name,
                                std::size_t corners, const std::vector<std::string>& base,
                                const std::vector<std::string>& measured, int runs) {
  Runs base_runs;
  Runs measured_runs;
  // The two command lines take turns, so that a slow change in the machine's speed falls on both
  // rather than on one. At least one round is run, since median() needs a value.
  for (int run = 0; run < std::max(runs, 1); ++run) {
    run_once(programs, base, base_runs);
    run_once(programs, measured, measured_runs);
  }
  remove_file(kOutput);
  SideBySide row;
  row.name = name;
  row.corners = corners;
  row.base_seconds = median(base_runs.seconds);
  row.seconds = median(measured_runs.seconds);
  row.base_peak_kib = base_runs.peak_kib;
  row.peak_kib = measured_runs.peak_kib;
  row.base_bytes = base_runs.bytes;
  row.bytes = measured_runs.bytes;
  // One message fits in a row; the plain run's comes first, since without a sound base the ratio
  // means little.
  row.problem = base_runs.problem.empty() ? measured_runs.problem : base_runs.problem;
  return row;
}

std::vector<SideBySide> measure_shapes_and_formats(const Programs& programs,
                                                   const std::vector<std::size_t>& sizes,
                                                   int runs) {
  std::vector<SideBySide> rows;
  for (std::size_t corners : sizes) {
    for (const Outline& outline : outlines_of(corners)) {
      write_file(kInput, outline.list);
      rows.push_back(measure_side_by_side(programs, "fill " + outline.name, corners, with({}),
                                          with({"--triangulate"}), runs));
      std::cerr << "  measured the filling of the " << outline.name << " at " << corners
                << " corners\n";
    }
  }
  // Rooms sharing walls, filled and as a closed solid.
  for (const std::size_t rooms : {100, 1000, 10000}) {
    if (rooms * 4 > sizes.back()) break;
    write_file(kInput, rooms_list(rooms));
    rows.push_back(measure_side_by_side(programs, "fill rooms", 4 * rooms, with({}),
                                        with({"--triangulate"}), runs));
    rows.push_back(measure_side_by_side(programs, "solid rooms", 4 * rooms,
                                        with({"--extrude", "1"}),
                                        with({"--extrude", "1", "--solid"}), runs));
    std::cerr << "  measured " << rooms << " rooms\n";
  }
  // A closed solid of the comb beside the plain walls of the same outline.
  for (const Outline& outline : outlines_of(sizes.back())) {
    if (outline.name != "comb") continue;
    write_file(kInput, outline.list);
    rows.push_back(measure_side_by_side(programs, "solid comb", sizes.back(),
                                        with({"--extrude", "1"}),
                                        with({"--extrude", "1", "--solid"}), runs));
    std::cerr << "  measured the solid of the comb at " << sizes.back() << " corners\n";
  }
  write_file(kInput, make_vertex_list(sizes.back()));
  for (const char* format : {"obj", "stl"}) {
    rows.push_back(measure_side_by_side(programs, std::string("format ") + format, sizes.back(),
                                        with({}), with({"--format", format}), runs));
    std::cerr << "  measured --format " << format << " at " << sizes.back() << " vertices\n";
  }
  remove_file(kInput);
  return rows;
}

void print_side_by_side(std::ostream& out, const std::vector<SideBySide>& rows) {
  out << "each beside the plain command-line conversion (the fan, the walls for the solid, the "
         "scene "
         "file) of the same "
         "list:\n"
      << std::left << std::setw(22) << "case" << std::right << std::setw(9) << "corners"
      << std::setw(10) << "plain s" << std::setw(10) << "this s" << std::setw(8) << "ratio"
      << std::setw(11) << "plain MiB" << std::setw(10) << "this MiB" << std::setw(9) << "+B/corn."
      << std::setw(10) << "plain MB" << std::setw(9) << "this MB" << '\n';
  for (const SideBySide& row : rows) {
    // What the case needs beyond the plain conversion, per corner.
    const double per_corner = static_cast<double>(row.peak_kib - row.base_peak_kib) * 1024.0 /
                              static_cast<double>(row.corners);
    out << std::left << std::setw(22) << row.name << std::right << std::setw(9) << row.corners
        << std::fixed << std::setprecision(3) << std::setw(10) << row.base_seconds << std::setw(10)
        << row.seconds << std::setprecision(2) << std::setw(8) << row.seconds / row.base_seconds
        << std::setw(11) << static_cast<double>(row.base_peak_kib) / 1024.0 << std::setw(10)
        << static_cast<double>(row.peak_kib) / 1024.0 << std::setprecision(0) << std::setw(9)
        << per_corner << std::setprecision(1) << std::setw(10)
        << static_cast<double>(row.base_bytes) / 1e6 << std::setw(9)
        << static_cast<double>(row.bytes) / 1e6;
    if (!row.problem.empty()) out << "  " << row.problem;
    out << '\n';
  }
}

}  // namespace trivert::bench
