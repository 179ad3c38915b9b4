#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trivert::bench {

// The program measured and the launcher that measures it (child_launcher).
struct Programs {
  std::string trivert;
  std::string launcher;
};

// One way of answering the program's questions.
struct ConversionMode {
  std::string name;
  std::string answers;  // as a script feeds them: CR LF after each answer
  std::size_t (*triangles)(std::size_t vertices);
  double ratio_target;  // conversion time / floor time at the largest size
  // The list with a line feed alone at each line end.
  bool line_feeds = false;
  // When set, judged against the conversion time of the mode named here
  // instead of the floor.
  std::string compared_with = {};
  // The command line's arguments that convert without the dialogue; the
  // answers are then empty and nothing may be written to the screen.
  std::vector<std::string> arguments = {};
  // What the conversion exits with: --strict ends in 1 when the list holds
  // something to warn of, as the benchmark's random outlines do (their fans
  // fold).
  int exit_status = 0;
  // The list written as a plain point list (as_point_list), for --points.
  bool points = false;
  // How much slower than the mode it is judged against it may convert.
  double slowdown_limit = 1.05;
};

// Polygon mode, then extrusion mode with an offset of 2.5, then polygon mode
// on the list with line feeds alone, then polygon mode from the command line,
// then the command line with --strict in both modes (every check at work),
// then both again on the same points as a point list (--points).
const std::vector<ConversionMode>& conversion_modes();

// The medians of one mode at one size. The input file "in.vtx" must exist in
// the current folder.
struct CaseResult {
  std::string mode;
  std::size_t vertices = 0;
  std::uint64_t input_bytes = 0;
  std::uint64_t output_bytes = 0;
  double conversion_seconds = 0;
  double floor_seconds = 0;
  // The median of conversion / floor over the timed pairs. Each pair runs
  // back to back, so a machine that speeds up or slows down between pairs
  // moves both times of a pair alike and the ratio much less than either.
  double ratio = 0;
  std::uint64_t read_calls = 0;
  std::uint64_t write_calls = 0;
  std::uint64_t floor_read_calls = 0;
  std::uint64_t floor_write_calls = 0;
  long peak_rss_kib = 0;
  double user_seconds = 0;    // of the conversion, in its own code
  double system_seconds = 0;  // of the conversion, in the kernel
  std::string problem;        // empty when every conversion ended as it should
};

// A checked first run, then `runs` timed pairs of floor and conversion,
// alternating so that both see the same state of the machine.
CaseResult measure_case(const Programs& programs, const ConversionMode& mode, std::size_t vertices,
                        int runs);

// Median seconds of starting and ending the program without converting
// (`trivert --version`), to read the small sizes against.
double process_start_seconds(const Programs& programs, int runs);

}  // namespace trivert::bench
