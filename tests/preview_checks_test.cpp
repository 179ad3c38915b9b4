// The preview's figures beside the converter's own warnings, on scenes the
// built program writes in every mode and format: the two judge a fan by one
// rule, so that their counts agree exactly; and scenes as an editor may
// leave them are still read, while files that only look like one are
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "random_list.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

// The figures of the preview's report.
struct Report {
  long triangles = -1;
  long degenerate = -1;
  long opposite = -1;
  long slivers = -1;

  bool operator==(const Report&) const = default;
};

long number_after(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  return at == std::string::npos ? -1 : std::stol(text.substr(at + label.size()));
}

Report report_of(const std::string& output) {
  return {number_after(output, "triangles: "),
          number_after(output, "degenerate triangles (zero area): "),
          number_after(output, "opposite-facing triangles: "),
          number_after(output, "from rounded coordinates): ")};
}

std::ostream& operator<<(std::ostream& out, const Report& report) {
  return out << report.triangles << " triangles, " << report.degenerate << " degenerate, "
             << report.opposite << " opposite, " << report.slivers << " slivers";
}

// What the converter's warnings count: fan triangles that turn back (as
// folds, or as a note of slivers) and vertices equal to the one before.
struct Warned {
  long folds = 0;
  long slivers = 0;
  long equal = 0;
};

// The number just before `words` in the text, or 0 when the words are not there.
long number_before(const std::string& text, const std::string& words) {
  const std::size_t at = text.find(words);
  if (at == std::string::npos) return 0;
  std::size_t start = at;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1])) != 0) --start;
  return std::stol(text.substr(start, at - start));
}

Warned warned_in(const std::string& errors) {
  Warned warned;
  warned.folds = number_before(errors, " fan triangle");
  warned.slivers = number_before(errors, " slivers of near-zero area");
  for (std::size_t at = errors.find("equals the one before it"); at != std::string::npos;
       at = errors.find("equals the one before it", at + 1)) {
    ++warned.equal;
  }
  return warned;
}

// A coordinate text as an exact integer of 10^-`decimals` units (it has
// no more decimals than that).
long long scaled(const std::string& text, int decimals) {
  const bool negative = text[0] == '-';
  long long value = 0;
  int after = -1;
  for (std::size_t at = negative ? 1 : 0; at < text.size(); ++at) {
    if (text[at] == '.') {
      after = 0;
      continue;
    }
    value = value * 10 + (text[at] - '0');
    if (after >= 0) ++after;
  }
  for (int d = std::max(after, 0); d < decimals; ++d) value *= 10;
  return negative ? -value : value;
}

// How many triangles of the fan over the list's vertices have no area,
// judged exactly: the cross product of their edges, in integers of the
// list's smallest unit, is zero.
long zero_area_fan_triangles(const std::string& list) {
  std::vector<std::array<std::string, 3>> texts;
  int decimals = 0;
  std::size_t at = 0;
  for (int header = 0; header < 7; ++header) at = list.find('\n', at) + 1;
  while (at < list.size()) {
    const std::size_t end = list.find('\r', at);
    std::istringstream words(list.substr(at, end - at));
    std::array<std::string, 3> corner;
    for (std::string& word : corner) {
      words >> word;
      const std::size_t point = word.find('.');
      if (point != std::string::npos) {
        decimals = std::max(decimals, static_cast<int>(word.size() - point - 1));
      }
    }
    texts.push_back(corner);
    at = end + 2;
  }
  std::vector<std::array<long long, 3>> corners;
  corners.reserve(texts.size());
  for (const auto& corner : texts) {
    corners.push_back(
        {scaled(corner[0], decimals), scaled(corner[1], decimals), scaled(corner[2], decimals)});
  }
  long zero = 0;
  for (std::size_t i = 2; i < corners.size(); ++i) {
    std::array<long long, 3> u{};
    std::array<long long, 3> v{};
    for (std::size_t k = 0; k < 3; ++k) {
      u[k] = corners[i - 1][k] - corners[0][k];
      v[k] = corners[i][k] - corners[0][k];
    }
    const bool flat =
        u[1] * v[2] == u[2] * v[1] && u[2] * v[0] == u[0] * v[2] && u[0] * v[1] == u[1] * v[0];
    zero += flat ? 1 : 0;
  }
  return zero;
}

std::string list_of(const std::vector<std::string>& records) {
  std::string list = kHeaderInput;
  for (const std::string& record : records) list += record + "\r\n";
  return list;
}

// A circle of `corners` corners around (cx, cy), written with `decimals`.
std::string circle(int corners, double cx, double cy, double radius, int decimals) {
  std::vector<std::string> records;
  for (int i = 0; i < corners; ++i) {
    const double turn = 6.283185307179586 * i / corners;
    char text[96];
    std::snprintf(text, sizeof text, "%.*f %.*f 0", decimals, cx + radius * std::cos(turn),
                  decimals, cy + radius * std::sin(turn));
    records.emplace_back(text);
  }
  return list_of(records);
}

// A star of `points` points, its inner corners at a third of the radius.
std::string star(int points) {
  std::vector<std::string> records;
  for (int i = 0; i < 2 * points; ++i) {
    const double turn = 3.141592653589793 * i / points;
    const double radius = i % 2 == 0 ? 90 : 30;
    records.push_back(std::to_string(std::lround(radius * std::cos(turn))) + " " +
                      std::to_string(std::lround(radius * std::sin(turn))) + " 0");
  }
  return list_of(records);
}

const std::string kU =
    list_of({"0 0 0", "4 0 0", "4 4 0", "3 4 0", "3 1 0", "1 1 0", "1 4 0", "0 4 0"});

struct Listed {
  const char* label;
  std::string list;
  std::vector<std::string> options;  // before INPUT OUTPUT
  // -1: as the converter warned; the degenerate ones of a fan as an exact
  // check of its triangles finds them (the converter warns of those that
  // equal vertices make, and it makes no other here but where rounded
  // corners fall on one line with the first).
  Report expected;
};

class PreviewAgreesWithTheConverter : public ::testing::TestWithParam<Listed> {};

// The converter's warnings and the preview's counts of the same scene, in
// each format it writes: a fan's folds, slivers and zero-area triangles
// agree exactly; a filling and a solid have none.
TEST_P(PreviewAgreesWithTheConverter, OnEveryCount) {
  TempFolder folder;
  folder.write("in.vtx", GetParam().list);
  for (const char* format : {"scene", "obj"}) {
    SCOPED_TRACE(format);
    const std::string out = std::string("out.") + (format == std::string("obj") ? "obj" : "inc");
    std::vector<std::string> arguments = GetParam().options;
    arguments.insert(arguments.end(), {"--format", format, "in.vtx", out});
    const RunResult converted = run_with_arguments(folder, arguments);
    ASSERT_EQ(converted.status, 0) << converted.errors;
    const Warned warned = warned_in(converted.errors);
    const RunResult previewed = run_with_arguments(folder, {"--preview", out});
    ASSERT_EQ(previewed.status, 0) << previewed.errors;
    const Report report = report_of(previewed.output);
    Report expected = GetParam().expected;
    if (expected.opposite < 0) expected.opposite = warned.folds;
    if (expected.slivers < 0) expected.slivers = warned.slivers;
    if (expected.degenerate < 0) expected.degenerate = zero_area_fan_triangles(GetParam().list);
    if (GetParam().options.empty()) {
      EXPECT_LE(warned.equal, report.degenerate);
    }
    expected.triangles = report.triangles;
    EXPECT_EQ(report, expected) << previewed.output << converted.errors;
    EXPECT_GT(report.triangles, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PreviewAgreesWithTheConverter,
    ::testing::Values(
        Listed{"u_fan", kU, {}, {-1, -1, -1, -1}},
        Listed{"star_fan", star(12), {}, {-1, -1, -1, -1}},
        Listed{"rounded_circle_fan", circle(20'000, 2352.1, -170.4, 5, 3), {}, {-1, -1, -1, -1}},
        Listed{"fine_circle_fan", circle(3'001, 0, 0, 100, 6), {}, {-1, 0, 0, 0}},
        Listed{"repeated_vertex_fan",
               list_of({"0 0 0", "2 0 0", "2 0 0", "2 2 0", "0 2 0"}),
               {},
               {-1, 1, 0, 0}},
        Listed{"collinear_fan",
               list_of({"0 0 0", "1 0 0", "2 0 0", "2 2 0", "0 2 0"}),
               {},
               {-1, 1, 0, 0}},
        Listed{"random_fan",
               random_list(100'000, 39, Spellings::kPlainDecimals),
               {},
               {-1, -1, -1, -1}},
        Listed{"filled_u", kU, {"--triangulate"}, {-1, 0, 0, 0}},
        Listed{"filled_circle", circle(3'001, 0, 0, 100, 6), {"--triangulate"}, {-1, 0, 0, 0}},
        Listed{"u_walls", kU, {"--extrude", "2"}, {-1, 0, 0, 0}},
        Listed{"u_solid", kU, {"--extrude", "2", "--solid"}, {-1, 0, 0, 0}},
        Listed{"circle_solid",
               circle(2'000, 10, 10, 50, 4),
               {"--extrude", "-3", "--solid"},
               {-1, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.label); });

// The random fan folds thousands of times, and the two say the same number.
TEST(PreviewAgreesWithTheConverter, TheRandomFanFolds) {
  TempFolder folder;
  folder.write("in.vtx", random_list(100'000, 39, Spellings::kPlainDecimals));
  const RunResult converted = run_with_arguments(folder, {"in.vtx", "out.inc"});
  EXPECT_GT(warned_in(converted.errors).folds, 1000);
}

// Binary STL holds single-precision corners: integer outlines keep their
// values, so the U reads back with the same figures as its scene.
TEST(PreviewReadsMeshes, TheSameUFromEachFormat) {
  TempFolder folder;
  folder.write("u.vtx", kU);
  std::vector<Report> reports;
  for (const char* format : {"scene", "obj", "stl"}) {
    const std::string out = std::string("u.") + (std::string(format) == "scene" ? "inc" : format);
    ASSERT_EQ(run_with_arguments(folder, {"--format", format, "u.vtx", out}).status, 0);
    const RunResult run = run_with_arguments(folder, {"--preview", out});
    EXPECT_EQ(run.status, 0) << run.errors;
    reports.push_back(report_of(run.output));
  }
  EXPECT_EQ(reports[0], (Report{6, 0, 1, 0}));
  EXPECT_EQ(reports[1], reports[0]);
  EXPECT_EQ(reports[2], reports[0]);
}

struct Damaged {
  const char* label;
  const char* name;
  std::string bytes;
  std::string says;
};

class PreviewRefusesABrokenMesh : public ::testing::TestWithParam<Damaged> {};

TEST_P(PreviewRefusesABrokenMesh, WithOneLine) {
  TempFolder folder;
  folder.write(GetParam().name, GetParam().bytes);
  const RunResult run = run_with_arguments(folder, {"--preview", GetParam().name});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
}

std::string stl_of(std::uint32_t count, std::size_t triangles) {
  std::string bytes(80, '\0');
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((count >> (8 * i)) & 0xff);
  return bytes + std::string(50 * triangles, '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreviewRefusesABrokenMesh,
    ::testing::Values(Damaged{"obj_index", "m.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n",
                              "m.obj:3: a face names a vertex that is not there"},
                      Damaged{"obj_number", "m.obj", "v 0 0 x\n",
                              "m.obj:1: a coordinate of the vertex is no number"},
                      Damaged{"stl_short", "m.stl", stl_of(3, 2),
                              "m.stl:3: the STL ends early, after 2 of its 3"},
                      Damaged{"stl_long", "m.stl", stl_of(1, 2),
                              "bytes after the STL's last triangle"},
                      Damaged{"stl_header", "m.stl", std::string(40, 'x'), "no binary STL"}),
    [](const auto& info) { return std::string(info.param.label); });

struct Edited {
  const char* label;
  std::string find;  // every occurrence of this text in the hexagon's scene ...
  std::string put;   // ... becomes this
  int status;
  std::string lines;  // the start of the report, or of the error line
};

class PreviewOfAnEditedScene : public ::testing::TestWithParam<Edited> {};

// examples/hexagon.inc as an editor may leave it is still its four
// triangles; what no longer holds a scene is refused, never drawn empty.
TEST_P(PreviewOfAnEditedScene, IsReadOrRefused) {
  TempFolder folder;
  std::string scene = read_file(examples_folder() / "hexagon.inc");
  for (std::size_t at = scene.find(GetParam().find); at != std::string::npos;
       at = scene.find(GetParam().find, at + GetParam().put.size())) {
    scene.replace(at, GetParam().find.size(), GetParam().put);
  }
  folder.write("hexagon.inc", scene);
  const RunResult run = run_with_arguments(folder, {"--preview", "hexagon.inc"});
  EXPECT_EQ(run.status, GetParam().status) << run.errors;
  if (GetParam().status == 0) {
    EXPECT_TRUE(run.output.starts_with(GetParam().lines)) << run.output;
    EXPECT_EQ(run.errors, "");
  } else {
    EXPECT_EQ(run.errors, GetParam().lines) << run.errors;
    EXPECT_FALSE(folder.exists("hexagon.svg"));
  }
}

const std::string kHexagonLines =
    "triangles: 4\nbounding box: x -2 to 2, y -1.75 to 1.75, z 0 to 0\n"
    "degenerate triangles (zero area): 0\nopposite-facing triangles: 0\n";

INSTANTIATE_TEST_SUITE_P(
    Edits, PreviewOfAnEditedScene,
    ::testing::Values(
        Edited{"as_written", "\r\n", "\r\n", 0, kHexagonLines},
        Edited{"blank_after_the_comment", "Object */", "Object */ ", 0, kHexagonLines},
        Edited{"tab_before_the_comment", "=                /*", "=\t/*", 0, kHexagonLines},
        Edited{"reindented_object", "\r\n  Object\r\n", "\r\n    Object\r\n", 0, kHexagonLines},
        Edited{"fewer_header_lines", "/* unchanged to the top of the scene file */\r\n", "", 0,
               kHexagonLines},
        Edited{"other_object_name", "Declare Name", "Declare Hexagon_1", 0, kHexagonLines},
        Edited{"blanks_stripped", "\r\n   \r\n", "\r\n\r\n", 0, kHexagonLines},
        Edited{"line_feeds_alone", "\r\n", "\n", 0, kHexagonLines},
        Edited{"no_declaring_line", "Declare Name =                /* Declare Object */", "", 1,
               "trivert: hexagon.inc:41: no scene in trivert's layout: triangle lines, but no "
               "\"Declare\" block before them\n"},
        Edited{"bad_object_name", "Declare Name", "Declare 9Name", 1,
               "trivert: hexagon.inc:41: no scene in trivert's layout: triangle lines, but no "
               "\"Declare\" block before them\n"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace trivert::testing
