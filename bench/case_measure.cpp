#include "case_measure.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "child_run.h"
#include "io_floor.h"
#include "median.h"
#include "vertex_list.h"
#include "work_folder.h"

namespace trivert::bench {
namespace {

// The mode table below spells out in.vtx and out.inc again, in the answers and in the arguments,
// and check_screen expects in.vtx in messages, so a change here must be made there too.
constexpr const char* kInput = "in.vtx";
constexpr const char* kOutput = "out.inc";
constexpr const char* kAnswers = "answers.txt";
constexpr const char* kScreen = "screen.txt";
constexpr const char* kFloorOutput = "floor.out";

// Counts the triangle ends and keeps the last bytes without holding the
// whole output in memory.
struct OutputShape {
  std::size_t triangles = 0;
  std::string tail;
};

// The search resumes one character after each hit, so overlapping hits count as well: "aa" is
// found twice in "aaa".
std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

OutputShape scan_output(const std::string& name) {
  constexpr std::string_view kEnd = "      End_Triangle\r\n";
  std::ifstream file(name, std::ios::binary);
  if (!file) throw std::runtime_error("no output file " + name);
  OutputShape shape;
  std::string window;  // a chunk behind the last bytes of the one before
  std::vector<char> chunk(1 << 20);
  // The last read usually comes up short and fails, yet gcount() still tells how much arrived, so
  // that partial chunk is handled before a read of 0 bytes ends the loop.
  while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || file.gcount()) {
    window.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    shape.triangles += count_of(window, kEnd);
    // Too short to hold a whole triangle end, so nothing is counted twice.
    window.erase(0, window.size() - std::min(window.size(), kEnd.size() - 1));
    // At most 19 bytes are kept, one less than the 20 of a triangle end. That still covers the 16
    // bytes of the object ending that check_conversion looks for.
    shape.tail = window;
  }
  return shape;
}

// The dialogue ends with "Conversion Complete"; the command line says
// nothing at all.
std::string check_screen(const ConversionMode& mode) {
  const std::string screen = read_file(kScreen);
  if (!mode.arguments.empty()) {
    // The command line names what it finds in the input, a line each.
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("trivert: in.vtx")) {
        return "output on the screen: " + screen;
      }
    }
    return "";
  }
  if (screen.find("Conversion Complete") == std::string::npos) {
    return "no \"Conversion Complete\" on standard output";
  }
  return "";
}

std::string check_conversion(const ConversionMode& mode, const ChildCost& cost,
                             std::size_t expected_triangles) {
  // The exit status comes first, so a program that failed is reported by its status and not by the
  // exception scan_output throws when there is no output file.
  if (cost.exit_status != mode.exit_status) {
    return "exit status " + std::to_string(cost.exit_status);
  }
  if (std::string problem = check_screen(mode); !problem.empty()) return problem;
  OutputShape shape = scan_output(kOutput);
  if (shape.triangles != expected_triangles) {
    return std::to_string(shape.triangles) + " triangles, expected " +
           std::to_string(expected_triangles);
  }
  if (!shape.tail.ends_with("  End_Object\r\n\r\n")) return "output does not end with the object";
  return "";
}

ChildCost run_conversion(const Programs& programs, const ConversionMode& mode) {
  // Without this, a run that writes nothing could be checked against the output of an earlier one.
  remove_file(kOutput);
  std::vector<std::string> argv{programs.trivert};
  argv.insert(argv.end(), mode.arguments.begin(), mode.arguments.end());
  return run_child(programs.launcher, argv, kAnswers, kScreen);
}

// Entries with the same index come from the same timed pair; measure_case relies on that when it
// divides them.
struct Samples {
  std::vector<double> conversion;
  std::vector<double> floor;
  std::vector<long> rss;
  std::vector<double> user;
  std::vector<double> system;
};

// Needs result.output_bytes from the checked first run, so that the floor writes as many bytes as
// the conversion did.
void timed_pair(const Programs& programs, const ConversionMode& mode, CaseResult& result,
                Samples& samples) {
  remove_file(kFloorOutput);
  FloorCost floor = run_io_floor(kInput, kFloorOutput, result.output_bytes);
  remove_file(kFloorOutput);
  ChildCost conversion = run_conversion(programs, mode);
  // Keeps only the first failure. The samples are added even then, so the lists stay equally long.
  if (conversion.exit_status != mode.exit_status && result.problem.empty()) {
    result.problem = "exit status " + std::to_string(conversion.exit_status);
  }
  samples.floor.push_back(floor.seconds);
  samples.conversion.push_back(conversion.seconds);
  samples.rss.push_back(conversion.peak_rss_kib);
  samples.user.push_back(conversion.user_seconds);
  samples.system.push_back(conversion.system_seconds);
  // The call counts are overwritten by each pair, so the table shows those of the last pair, not
  // medians.
  result.floor_read_calls = floor.read_calls;
  result.floor_write_calls = floor.write_calls;
  result.read_calls = conversion.read_calls;
  result.write_calls = conversion.write_calls;
}

}  // namespace

const std::vector<ConversionMode>& conversion_modes() {
  static const std::vector<ConversionMode> kModes = {
      {"polygon", "in.vtx\r\nout.inc\r\nn\r\n", polygon_triangles, 1.3},
      {"extrusion", "in.vtx\r\nout.inc\r\ny\r\n2.5\r\n", extrusion_triangles, 1.4},
      {"polygon-lf", "in.vtx\r\nout.inc\r\nn\r\n", polygon_triangles, 0, true, "polygon"},
      {"poly-args", "", polygon_triangles, 0, false, "polygon", {"in.vtx", "out.inc"}},
      {"poly-strict",
       "",
       polygon_triangles,
       0,
       false,
       "poly-args",
       {"--strict", "in.vtx", "out.inc"},
       1},
      {"walls-strict",
       "",
       extrusion_triangles,
       0,
       false,
       "extrusion",
       {"--extrude", "2.5", "--strict", "in.vtx", "out.inc"},
       1},
      {"points-csv",
       "",
       polygon_triangles,
       0,
       false,
       "poly-args",
       {"--points", "in.vtx", "out.inc"},
       0,
       true,
       1.1},
      {"points-wall",
       "",
       extrusion_triangles,
       0,
       false,
       "walls-strict",
       {"--points", "--extrude", "2.5", "--strict", "in.vtx", "out.inc"},
       1,
       true,
       1.1},
  };
  return kModes;
}

CaseResult measure_case(const Programs& programs, const ConversionMode& mode, std::size_t vertices,
                        int runs) {
  CaseResult result;
  result.mode = mode.name;
  result.vertices = vertices;
  result.input_bytes = std::filesystem::file_size(kInput);
  // For the command line modes this leaves an empty file, so standard input is at its end from the
  // start.
  write_file(kAnswers, mode.answers);
  ChildCost first = run_conversion(programs, mode);
  result.problem = check_conversion(mode, first, mode.triangles(vertices));
  // The times are still 0 here; case_row tests for a problem before it divides by them.
  if (!result.problem.empty()) return result;
  result.output_bytes = std::filesystem::file_size(kOutput);
  Samples samples;
  for (int run = 0; run < runs; ++run) timed_pair(programs, mode, result, samples);
  remove_file(kOutput);
  result.conversion_seconds = median(samples.conversion);
  result.floor_seconds = median(samples.floor);
  // The median of the ratios can differ from the ratio of the medians: conversions of 2, 3 and 5 s
  // over floors of 1, 2 and 2 s give ratios 2, 1.5 and 2.5, so 2 and not 3 / 2.
  std::vector<double> ratios;
  for (std::size_t i = 0; i < samples.floor.size(); ++i) {
    ratios.push_back(samples.conversion[i] / samples.floor[i]);
  }
  result.ratio = median(ratios);
  result.peak_rss_kib = median(samples.rss);
  result.user_seconds = median(samples.user);
  result.system_seconds = median(samples.system);
  return result;
}

double process_start_seconds(const Programs& programs, int runs) {
  std::vector<double> seconds;
  for (int run = 0; run < runs; ++run) {
    seconds.push_back(
        run_child(programs.launcher, {programs.trivert, "--version"}, "/dev/null", kScreen)
            .seconds);
  }
  return median(seconds);
}

}  // namespace trivert::bench
