// What the command line says about its input, against the built program:
// each condition with a small list, its exact line, its exit status with and
// without --strict, and a scene of the same bytes as the dialogue's; lists
// with nothing wrong in them say nothing at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "program_runner.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

struct Case {
  const char* what;
  std::string list;                  // the whole vertex list
  std::vector<std::string> options;  // before the names
  std::string lines;                 // standard error without --strict
};

std::string with_header(const std::string& vertices) { return kHeaderInput + vertices; }

const std::string kFolds =
    "the outline is not convex from its first corner, and --triangulate fills it";

std::vector<Case> cases() {
  return {
      {"a letter O for a zero",
       with_header("1 O 0\r\n0 1 0\r\n1 1 0\r\n"),
       {},
       "trivert: in.vtx:8: warning: the Y coordinate 'O' is not a number (a letter O for a "
       "zero?); it goes into the scene as it stands\n"},
      {"a coordinate missing",
       with_header("1 0\r\n0 1 0\r\n1 1 0\r\n"),
       {},
       "trivert: in.vtx:8: warning: no Z coordinate: a vertex is three numbers separated by "
       "blanks\n"},
      {"tabs between the numbers",
       with_header("0\t0\t0\r\n1 0 0\r\n0 1 0\r\n"),
       {},
       "trivert: in.vtx:8: warning: a tab in a vertex: coordinates are separated by blanks, and "
       "a tab is read as part of a coordinate\n"},
      {"a comma between two vertices",
       with_header("0 0 0,1 0 0\r\n1 1 0\r\n"),
       {},
       "trivert: in.vtx:8: warning: a comma cuts this line into records: coordinates are "
       "separated by blanks, not commas\n"
       "trivert: in.vtx:9: warning: a comma cuts this line into records: coordinates are "
       "separated by blanks, not commas\n"},
      {"a fourth number",
       with_header("0 0 0 5\r\n1 0 0\r\n0 1 0\r\n"),
       {},
       "trivert: in.vtx:8: warning: more than three numbers: '5' and what follows are not read "
       "(a line end missing?)\n"},
      {"an empty file",
       "",
       {},
       "trivert: in.vtx: warning: no triangle at all: the file holds 0 records, fewer than the "
       "seven header records\n"},
      {"two vertices",
       with_header("0 0 0\r\n1 0 0\r\n"),
       {},
       "trivert: in.vtx: warning: no triangle at all: fewer than three vertices after the "
       "header\n"},
      {"one vertex for walls",
       with_header("0 0 0\r\n"),
       {"--extrude", "1"},
       "trivert: in.vtx: warning: no wall at all: fewer than two vertices after the header\n"},
      {"line feeds alone after a CR LF header",
       with_header("0 0 0\n1 0 0\n0 1 0\n"),
       {},
       "trivert: in.vtx:8: warning: a line feed alone after a first line end of CR LF ends no "
       "line, so the lines from here on run together into one record: give the file one kind "
       "of line end\n"
       "trivert: in.vtx:8: warning: more than three numbers: '0' and what follows are not read "
       "(a line end missing?)\n"
       "trivert: in.vtx: warning: no triangle at all: fewer than three vertices after the "
       "header\n"},
      {"a concave outline whose fan folds",
       with_header("0 0 0\r\n4 0 0\r\n4 4 0\r\n3 1 0\r\n0 4 0\r\n"),
       {},
       "trivert: in.vtx:11: warning: 1 fan triangle turns back, the largest here: " + kFolds +
           "\n"},
      {"walls that do not close",
       with_header("0 0 0\r\n3 0 0\r\n3 2 0\r\n"),
       {"--extrude", "1"},
       "trivert: in.vtx:10: warning: the outline does not end at its first corner, so no wall "
       "closes it: repeat the first vertex at the end, or make a closed solid with --solid\n"},
      {"rings that cross",
       with_header("0 0 0\r\n2 2 0\r\n2 0 0\r\n0 2 0\r\n"),
       {"--triangulate"},
       "trivert: in.vtx:8: warning: the outline crosses itself: the edge of records 8-9 crosses "
       "the edge of records 10-11; new corners were made where edges cross, and the filling "
       "covers what the outline encloses an odd number of times\n"},
      {"equal consecutive vertices",
       with_header("0 0 0\r\n1 0 0\r\n1 0.0 0\r\n0 1 0\r\n"),
       {},
       "trivert: in.vtx:10: warning: this vertex equals the one before it: a triangle of zero "
       "area\n"},
      {"equal consecutive vertices in walls",
       with_header("0 0 0\r\n1 0 0\r\n1 0 0\r\n0 0 0\r\n"),
       {"--extrude", "1"},
       "trivert: in.vtx:10: warning: this vertex equals the one before it: a triangle of zero "
       "area\n"},
  };
}

std::vector<std::string> arguments(std::vector<std::string> options, bool strict) {
  if (strict) options.push_back("--strict");
  options.insert(options.end(), {"in.vtx", "out.inc"});
  return options;
}

// The answers the dialogue needs for the same conversion, when it has one.
std::string dialogue_answers(const std::vector<std::string>& options) {
  if (options.empty()) return answers("in.vtx", "dialog.inc", "n");
  return answers("in.vtx", "dialog.inc", "y", options[1]);
}

std::string as_errors(std::string lines) {
  for (std::size_t at = lines.find(": warning: "); at != std::string::npos;
       at = lines.find(": warning: ", at)) {
    lines.replace(at, 11, ": error: ");
  }
  return lines;
}

TEST(Warnings, EachConditionHasItsLineAndStrictMakesItAnError) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.write("in.vtx", c.list);
    const RunResult plain = run_with_arguments(folder, arguments(c.options, false));
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.errors, c.lines);
    const std::string scene = folder.read("out.inc");
    const RunResult strict = run_with_arguments(folder, arguments(c.options, true));
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.errors, as_errors(c.lines));
    EXPECT_EQ(folder.read("out.inc"), scene);
    if (c.options.empty() || c.options[0] == "--extrude") {
      EXPECT_EQ(run_trivert(folder, dialogue_answers(c.options)).status, 0);
      EXPECT_EQ(folder.read("dialog.inc"), scene);
    }
  }
}

// A convex outline of `corners` corners at random angles, its first corner
// repeated at the end when `closed`.
std::string convex_list(unsigned seed, int corners, bool closed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
  std::vector<double> angles(static_cast<std::size_t>(corners));
  for (double& a : angles) a = angle(random);
  std::sort(angles.begin(), angles.end());
  std::string list = kHeaderInput;
  char line[96];
  for (std::size_t k = 0; k <= angles.size(); ++k) {
    if (k == angles.size() && !closed) break;
    const double a = angles[k % angles.size()];
    std::snprintf(line, sizeof line, "%.6f %.6f 1.5\r\n", 100 * std::cos(a), 100 * std::sin(a));
    list += line;
  }
  return list;
}

TEST(Warnings, TheExamplesAndCleanListsSayNothingEvenWhenStrict) {
  struct Clean {
    std::string name;
    std::string list;
    std::vector<std::string> options;
  };
  std::vector<Clean> lists{
      {"comments", read_file(examples_folder() / "comments.vtx"), {}},
      {"hexagon", read_file(examples_folder() / "hexagon.vtx"), {}},
      {"prism", read_file(examples_folder() / "prism.vtx"), {"--extrude", "2.5"}},
  };
  for (unsigned seed = 1; seed <= 3; ++seed) {
    lists.push_back({"fan " + std::to_string(seed), convex_list(seed, 40, false), {}});
    lists.push_back(
        {"walls " + std::to_string(seed), convex_list(seed, 40, true), {"--extrude", "-2"}});
    lists.push_back(
        {"fill " + std::to_string(seed), convex_list(seed, 40, true), {"--triangulate"}});
  }
  for (const Clean& clean : lists) {
    SCOPED_TRACE(clean.name);
    TempFolder folder;
    folder.write("in.vtx", clean.list);
    const RunResult run = run_with_arguments(folder, arguments(clean.options, true));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
  }
}

TEST(Warnings, TenLinesThenTheCountOfTheRest) {
  std::string vertices = "0 0 0\r\n1 0 0\r\n";
  for (int i = 0; i < 15; ++i) vertices += "1 0 0\r\n";
  vertices += "1 O 1\r\n0 1 0\r\n";
  TempFolder folder;
  folder.write("in.vtx", with_header(vertices));
  const std::string equal =
      ": warning: this vertex equals the one before it: a triangle of zero area\n";
  std::string expected;
  for (int record = 10; record < 20; ++record) {
    expected += "trivert: in.vtx:" + std::to_string(record) + equal;
  }
  expected += "trivert: in.vtx: 6 more warnings (1 not numbers, 5 equal vertices)\n";
  const RunResult plain = run_with_arguments(folder, arguments({}, false));
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.errors, expected);
  const RunResult strict = run_with_arguments(folder, arguments({}, true));
  EXPECT_EQ(strict.status, 1);
  std::string errors = as_errors(expected);
  errors.replace(errors.find("more warnings"), 13, "more errors");
  EXPECT_EQ(strict.errors, errors);
}

// Rounding to two decimals makes the fan of a convex circle turn back here
// and there near its first corner, by far less than a millionth of its area:
// slivers, said once as a note, and no error even when strict.
TEST(Warnings, ARoundedCircleHasSliversButNoFold) {
  std::string list = kHeaderInput;
  constexpr int kCorners = 100000;
  char line[64];
  for (int k = 0; k < kCorners; ++k) {
    const double a = 2 * std::numbers::pi * k / kCorners;
    std::snprintf(line, sizeof line, "%.2f %.2f 0\r\n", 1000 * std::cos(a), 1000 * std::sin(a));
    list += line;
  }
  TempFolder folder;
  folder.write("in.vtx", list);
  const RunResult run = run_with_arguments(folder, arguments({}, true));
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.errors.starts_with("trivert: in.vtx: note: ")) << run.errors;
  EXPECT_NE(run.errors.find(" slivers of near-zero area near the first corner"), std::string::npos)
      << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
}

}  // namespace
}  // namespace trivert::testing
