// What the command line says about its input, against the built program:
// each condition with a small list, its exact line (at the line and column
// the record starts on), its exit status with and without --strict, and a
// scene of the same bytes as the dialogue's; lists with nothing wrong in
// them say nothing at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
  bool error = false;                // exit status 1 even without --strict
};

// The header takes records 1 to 7, so the first vertex given here is record 8, where the numbers
// in the expected lines start.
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
       "trivert: in.vtx:8:7: warning: a comma cuts this line into records: coordinates are "
       "separated by blanks, not commas\n"},
      {"a comma in a header line, and comments between the vertices",
       "/* one */\r\n/* Smith house, ground floor, rev 2 */\r\n/* three */\r\n/* four */\r\n"
       "/* five */\r\n/* six */\r\n/* seven */\r\n/* a comment */\r\n0 0 0\r\n"
       "/* another */\r\n1 0 0\r\n1 0 0\r\n",
       {},
       "trivert: in.vtx:2: warning: a comma cuts this header line into records: the rest of the "
       "line is the next header record, and the header ends a line early (put the line between "
       "double quotes to keep its commas)\n"
       "trivert: in.vtx:12: warning: this vertex equals the one before it: a triangle of zero "
       "area\n"},
      {"a fourth number",
       with_header("0 0 0 5\r\n1 0 0\r\n0 1 0\r\n"),
       {},
       "trivert: in.vtx:8: warning: more than three numbers: '5' and what follows are not read "
       "(a line end missing?)\n"},
      {"an empty file",
       "",
       {},
       "trivert: in.vtx: error: no triangle at all: the file holds 0 records, fewer than the "
       "seven header records\n",
       true},
      {"two vertices",
       with_header("0 0 0\r\n1 0 0\r\n"),
       {},
       "trivert: in.vtx: error: no triangle at all: fewer than three vertices after the "
       "header\n",
       true},
      {"one vertex for walls",
       with_header("0 0 0\r\n"),
       {"--extrude", "1"},
       "trivert: in.vtx: error: no wall at all: fewer than two vertices after the header\n",
       true},
      {"line feeds alone after a CR LF header",
       with_header("0 0 0\n1 0 0\n0 1 0\n"),
       {},
       "trivert: in.vtx:8: warning: a line feed alone after a first line end of CR LF ends no "
       "line, so the lines from here on run together into one record: give the file one kind "
       "of line end\n"
       "trivert: in.vtx:8: warning: more than three numbers: '0' and what follows are not read "
       "(a line end missing?)\n"
       "trivert: in.vtx: error: no triangle at all: fewer than three vertices after the "
       "header\n",
       true},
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
       "trivert: in.vtx:8: warning: the outline crosses itself: the edge of lines 8-9 crosses "
       "the edge of lines 10-11; new corners were made where edges cross, and the filling "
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

// options is a copy, so --strict can be added to it. It goes after an option's value, as in
// --extrude 1 --strict, and before the two file names.
std::vector<std::string> arguments(std::vector<std::string> options, bool strict) {
  if (strict) options.push_back("--strict");
  options.insert(options.end(), {"in.vtx", "out.inc"});
  return options;
}

// The answers the dialogue needs for the same conversion, when it has one.
std::string dialogue_answers(const std::vector<std::string>& options) {
  if (options.empty()) return answers("in.vtx", "dialog.inc", "n");
  // options[1] is the value after --extrude, so a list that is not empty must have that shape; the
  // caller leaves --triangulate out.
  return answers("in.vtx", "dialog.inc", "y", options[1]);
}

std::string as_errors(std::string lines) {
  for (std::size_t at = lines.find(": warning: "); at != std::string::npos;
       at = lines.find(": warning: ", at)) {
    // 11 is the length of ": warning: ". The replacement does not contain the searched text, so
    // the search can go on from the same place without finding it again.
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
    EXPECT_EQ(plain.status, c.error ? 1 : 0);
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
  // In order of angle, points on a circle make a convex outline; unsorted, its edges could cross
  // and the list would draw warnings.
  std::sort(angles.begin(), angles.end());
  std::string list = kHeaderInput;
  char line[96];
  // The loop goes one step past the last corner: with 40 corners, k = 40 wraps to angles[0] and
  // repeats the first corner, unless the list stays open.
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

// The corner 1 0 0 is record 9 and its fifteen repeats are records 10 to 24, followed by the
// letter O in record 25. That makes 16 warnings: the ten printed are records 10 to 19, and the 6
// counted are the equal vertices 20 to 24 and the one that is not a number.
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
  // The count line has no ": warning: " for as_errors() to find, so its wording is changed here;
  // 13 is the length of "more warnings".
  errors.replace(errors.find("more warnings"), 13, "more errors");
  EXPECT_EQ(strict.errors, errors);
}

// Rounding to two decimals makes the fan of a convex circle turn back here
// and there near its first corner, by far less than a millionth of its area:
// slivers, said once as a note, and no error even when strict.
TEST(Warnings, ARoundedCircleHasSliversButNoFold) {
  std::string list = kHeaderInput;
  // Neighbours on this circle of radius 1000 lie about 0.063 apart and rounding moves a coordinate
  // by at most 0.005, so the outline can bend inward here and there but no two neighbours become
  // equal, which would add warnings of its own.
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

// Outputs of no use fail in every format, even without --strict, and are
// still written: no triangle at all (an empty file, a header alone, lines
// that run together), and in the formats that write values a tab between
// numbers.
TEST(Warnings, UselessOutputsFailInEveryFormat) {
  struct Useless {
    const char* what;
    std::string list;
    bool scene_fails;
  };
  const Useless lists[] = {
      {"an empty file", "", true},
      {"no header", "0 0 0\r\n1 0 0\r\n0 1 0\r\n", true},
      {"a header alone", kHeaderInput, true},
      {"mixed line ends", with_header("0 0 0\n1 0 0\n0 1 0\n"), true},
      {"tabs", with_header("0\t0\t0\r\n1\t0\t0\r\n0\t1\t0\r\n"), false},
  };
  for (const Useless& useless : lists) {
    for (const char* format : {"scene", "obj", "stl"}) {
      SCOPED_TRACE(std::string(useless.what) + " " + format);
      TempFolder folder;
      folder.write("in.vtx", useless.list);
      const RunResult run = run_with_arguments(folder, {"--format", format, "in.vtx", "out"});
      const bool fails = useless.scene_fails || std::string(format) != "scene";
      EXPECT_EQ(run.status, fails ? 1 : 0) << run.errors;
      EXPECT_TRUE(folder.exists("out"));
      if (useless.scene_fails) {
        EXPECT_NE(run.errors.find(": error: no triangle at all"), std::string::npos) << run.errors;
      }
    }
  }
}

struct Outline {
  std::string list;
  double area;  // in XY, exactly
};

// A 4 by 3 rectangle at height `z`, its corners given in turn by `zs` when
// it holds any; its first corner repeated at the end.
Outline rectangle(const std::string& z, std::vector<std::string> zs = {}) {
  if (zs.empty()) zs.assign(4, z);
  const char* corners[] = {"0 0 ", "4 0 ", "4 3 ", "0 3 "};
  std::string list = kHeaderInput;
  for (std::size_t k = 0; k <= 4; ++k) list += corners[k % 4] + zs[k % 4] + "\r\n";
  return {list, 12};
}

// The volume admesh finds in an STL file.
double admesh_volume(const TempFolder& folder, const std::string& name) {
  const std::string said = tool_output(folder, "admesh " + shell_quote(name));
  const std::size_t at = said.find("Volume   :");
  EXPECT_NE(at, std::string::npos) << said;
  return at == std::string::npos ? -1 : std::stod(said.substr(at + 10));
}

// Far from Z = 0 single precision keeps too few digits for the offset: a
// solid whose top Z rounds onto its bottom Z (or past it) is an error
// without --strict, one that is merely thinner or thicker a warning naming
// both values, at the line of the first corner concerned. admesh confirms
// what the lines say: no volume, and the volume of the height the texts
// give.
TEST(Warnings, ASolidFarFromZeroSaysWhatSinglePrecisionLeavesOfItsHeight) {
  TempFolder folder;
  folder.write("flat.vtx", rectangle("100000000").list);
  RunResult run = run_with_arguments(
      folder, {"--extrude", "1", "--solid", "--format", "stl", "flat.vtx", "flat.stl"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "trivert: flat.vtx:8: error: the top Z 1E+08 does not lie beyond the bottom Z "
            "100000000: single precision keeps about seven digits, so the solid has no height "
            "here or turns inside out; move the outline nearer to Z = 0 or give a larger "
            "OFFSET\n");
  EXPECT_EQ(admesh_volume(folder, "flat.stl"), 0.0);

  // One corner 4 higher: its top (the single nearest, 1E+08) lies below it.
  folder.write("tilted.vtx",
               rectangle("", {"100000000", "100000000", "100000000", "100000004"}).list);
  run = run_with_arguments(folder, {"--extrude", "1", "--solid", "tilted.vtx", "t.inc"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("trivert: tilted.vtx:11: error: the top Z 1E+08 does not lie beyond "
                            "the bottom Z 100000004"),
            std::string::npos)
      << run.errors;

  folder.write("thin.vtx", rectangle("123456.78").list);
  const std::string thin =
      "trivert: thin.vtx:8: warning: the top Z 123456.8 lies 0.02 from the bottom Z 123456.78, "
      "not OFFSET 0.05: single precision keeps about seven digits; move the outline nearer to "
      "Z = 0\n";
  run = run_with_arguments(
      folder, {"--extrude", "0.05", "--solid", "--format", "stl", "thin.vtx", "thin.stl"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, thin);
  // The file holds the singles nearest to both texts.
  const double height =
      double{std::strtof("123456.8", nullptr)} - std::strtof("123456.78", nullptr);
  EXPECT_NEAR(admesh_volume(folder, "thin.stl"), 12 * height, 1e-6);
  run = run_with_arguments(folder, {"--extrude", "0.05", "--strict", "thin.vtx", "thin.inc"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, as_errors(thin));

  // Walls are never an error for it, and near Z = 0 nothing is said.
  run = run_with_arguments(folder, {"--extrude", "1", "flat.vtx", "walls.inc"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.errors.find("flat.vtx:8: warning: the top Z 1E+08 lies 0 from the bottom Z "
                            "100000000, not OFFSET 1"),
            std::string::npos)
      << run.errors;
  folder.write("low.vtx", rectangle("0.1").list);
  run = run_with_arguments(folder, {"--extrude", "0.3", "--solid", "--strict", "low.vtx", "l"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
}

// An OFFSET that single precision makes 0 is named as such.
TEST(Warnings, AnOffsetThatSinglePrecisionLosesIsNamed) {
  TempFolder folder;
  folder.write("in.vtx", rectangle("0").list);
  const RunResult run =
      run_with_arguments(folder, {"--extrude", "1e-46", "--solid", "in.vtx", "out.inc"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(
      run.errors.starts_with("trivert: --solid needs a height: OFFSET '1e-46' is 0 in "
                             "single precision"))
      << run.errors;
  EXPECT_TRUE(
      run_with_arguments(folder, {"--extrude", "0", "--solid", "in.vtx", "out.inc"})
          .errors.starts_with("trivert: --solid needs a height: an OFFSET of 0 encloses nothing"));
}

// C1 controls (CSI, OSC, ST, NEL), which some terminals obey, are escaped in
// names and in texts from the file, alone and in their UTF-8 forms; the
// UTF-8 letters of a name stay as they are. (Linux only: on Windows such a
// name has no code page 437 form and is refused before.)
TEST(Warnings, C1ControlsAreEscapedInNamesAndTexts) {
  TempFolder folder;
  RunResult run = run_with_arguments(folder, {"caf\xc3\xa9\x9b"
                                              "2J.vtx",
                                              "out.inc"});
  EXPECT_EQ(run.errors, "trivert: caf\xc3\xa9\\x9b2J.vtx: File not found\n");
  run = run_with_arguments(folder, {"\xc2\x9b"
                                    "31m\xc2\x85.vtx",
                                    "out.inc"});
  EXPECT_EQ(run.errors, "trivert: \\xc2\\x9b31m\\xc2\\x85.vtx: File not found\n");
  folder.write("in.vtx", with_header("0 0 0\r\n1 \x9d"
                                     "2;x\x9c 0\r\n1 1 0\r\n"));
  run = run_with_arguments(folder, {"in.vtx", "out.inc"});
  EXPECT_EQ(run.errors,
            "trivert: in.vtx:9: warning: the Y coordinate '\\x9d2;x\\x9c' is not a number (a "
            "letter O for a zero?); it goes into the scene as it stands\n");
}

}  // namespace
}  // namespace trivert::testing
