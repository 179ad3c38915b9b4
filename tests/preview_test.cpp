// trivert --preview on real files: the examples, scenes converted by the
// built program (a concave outline, one cut short by a full disk, a
// coordinate longer than the number reader's window, boxes at the edges of
// the number range) and files that are no scene or are damaged. Every picture written is checked as
// well-formed XML and drawn once by a real SVG renderer, so that a picture
// that does not draw is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "program_runner.h"
#include "robustness_checks.h"
#include "scene_layout.h"
#include "svg_paths.h"

namespace trivert::testing {
namespace {

namespace fs = std::filesystem;

bool have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs "trivert --preview ARGUMENTS" in the folder, the arguments as the
// shell reads them.
RunResult run_preview(const TempFolder& folder, const std::string& arguments,
                      const std::string& prefix = "") {
  const std::string command = "cd " + shell_quote(folder.path().string()) + " && ((" + prefix +
                              " " + shell_quote(TRIVERT_BINARY) + " --preview " + arguments +
                              " < /dev/null 2> .stderr; echo $? > .status) | cat > .stdout)";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("shell failed: " + command);
  return {std::stoi(folder.read(".status")), folder.read(".stdout"), folder.read(".stderr")};
}

// Nothing in the picture runs, links or reaches outside the file: a
// picture opened in a browser only draws.
void expect_self_contained(std::string svg) {
  const std::string name_space = " xmlns=\"http://www.w3.org/2000/svg\"";
  ASSERT_NE(svg.find(name_space), std::string::npos);
  svg.erase(svg.find(name_space), name_space.size());
  for (const char* part : {"<script", "href", "url(", "<a ", "<a>", "<image", "<use", "<iframe",
                           "<foreignObject", "<style", "<!ENTITY", "<!DOCTYPE", "<?xml-stylesheet",
                           "javascript:", "data:", "http:", "https:", "file:"}) {
    EXPECT_EQ(svg.find(part), std::string::npos) << part;
  }
  for (std::size_t at = svg.find(" on"); at != std::string::npos; at = svg.find(" on", at + 1)) {
    std::size_t end = at + 3;
    while (end < svg.size() && std::isalpha(static_cast<unsigned char>(svg[end])) != 0) ++end;
    EXPECT_FALSE(end < svg.size() && svg[end] == '=' && end > at + 3)
        << "an event attribute: " << svg.substr(at, end - at);
  }
}

// The picture is well-formed XML and a real renderer draws it.
void expect_drawable(const TempFolder& folder, const std::string& picture) {
  ASSERT_TRUE(folder.exists(picture)) << picture;
  const std::string path = shell_quote((folder.path() / picture).string());
  if (!have("xmllint") || !have("rsvg-convert")) {
    GTEST_SKIP() << "xmllint or rsvg-convert missing: install libxml2-utils and librsvg2-bin";
  }
  EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0) << picture;
  const std::string png = shell_quote((folder.path() / (picture + ".png")).string());
  EXPECT_EQ(std::system(("rsvg-convert " + path + " -o " + png + " 2>/dev/null").c_str()), 0)
      << picture;
  EXPECT_GT(fs::file_size(folder.path() / (picture + ".png")), 1000U);
  expect_self_contained(folder.read(picture));
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

// The colours the preview draws cells in.
const std::string kCovered = "#7fa7db";
const std::string kOverlap = "#1f4f8f";
const std::string kWarning = "#f26b0f";
const std::string kOutlineColour = "#7b1fa2";

using Cell = std::pair<int, int>;

// The colour each pixel of view `view` (0 above, 1 front, 2 in 3-D) is
// painted in by the picture's runs of cells ("Mx yhWv1h-Wz"), the later
// over the earlier; a pixel no run paints is left out.
std::map<Cell, std::string> view_cells(const std::string& svg, std::size_t view) {
  const std::vector<SvgRect> frames = svg_views(svg);
  EXPECT_EQ(frames.size(), 3U);
  const SvgRect& frame = frames.at(view);
  std::map<Cell, std::string> cells;
  for (const SvgPath& path : svg_paths(svg)) {
    for (const Polygon& run : path.polygons) {
      if (run.size() != 4 || run[0].x < frame.x || run[0].x >= frame.x + frame.width) continue;
      EXPECT_EQ(run[2].y - run[0].y, 1) << "a run of one row";
      for (int x = static_cast<int>(run[0].x); x < static_cast<int>(run[1].x); ++x) {
        cells[{x, static_cast<int>(run[0].y)}] = path.fill;
      }
    }
  }
  return cells;
}

std::size_t cells_in(const std::map<Cell, std::string>& cells, const std::string& colour) {
  return static_cast<std::size_t>(std::count_if(
      cells.begin(), cells.end(), [&](const auto& cell) { return cell.second == colour; }));
}

TEST(Preview, TheHexagonHasNoWarning) {
  TempFolder folder;
  folder.write("hexagon.inc", read_file(examples_folder() / "hexagon.inc"));
  const RunResult run = run_preview(folder, "hexagon.inc");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "triangles: 4\n"
            "bounding box: x -2 to 2, y -1.75 to 1.75, z 0 to 0\n"
            "degenerate triangles (zero area): 0\n"
            "opposite-facing triangles: 0\n"
            "slivers (turned back by under a millionth of the fan, from rounded coordinates): 0\n");
  EXPECT_EQ(run.errors, "");
  expect_drawable(folder, "hexagon.svg");
}

// The prism's walls stand upright: from above only the outline they stand
// on, from the front the whole rectangle of X 0 to 3 and Z 0 to 2.5, at
// the scale that fits it into the 460 by 340 view (136 pixels a unit).
TEST(Preview, ThePrismShowsItsWallsInTheFrontView) {
  TempFolder folder;
  folder.write("prism.inc", read_file(examples_folder() / "prism.inc"));
  const RunResult run = run_preview(folder, "prism.inc walls.svg");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("triangles: 8\n"), std::string::npos);
  EXPECT_NE(run.output.find("opposite-facing triangles: 0\n"), std::string::npos);
  const std::string svg = folder.read("walls.svg");
  const std::map<Cell, std::string> above = view_cells(svg, 0);
  EXPECT_EQ(cells_in(above, kCovered), 0U);
  EXPECT_GT(cells_in(above, kOutlineColour), 2U * 340);
  const std::map<Cell, std::string> front = view_cells(svg, 1);
  EXPECT_EQ(cells_in(front, kCovered), 408U * 340);
  EXPECT_EQ(front.size(), 408U * 340);
  expect_drawable(folder, "walls.svg");
}

// The pictures in examples/ are what the preview draws of the scenes there.
TEST(Preview, TheExamplePicturesAreTrue) {
  for (const char* name : {"hexagon", "prism"}) {
    TempFolder folder;
    folder.write(std::string(name) + ".inc",
                 read_file(examples_folder() / (std::string(name) + ".inc")));
    EXPECT_EQ(run_preview(folder, std::string(name) + ".inc").status, 0);
    EXPECT_EQ(folder.read(std::string(name) + ".svg"),
              read_file(examples_folder() / (std::string(name) + ".svg")))
        << name << ".svg: run trivert --preview " << name << ".inc in examples/";
  }
}

// A U-shaped outline, converted by trivert itself: the fan folds back over
// the notch, and the preview says so and draws that triangle in orange.
TEST(Preview, AConcaveOutlineConvertedByTrivertShowsItsFold) {
  TempFolder folder;
  folder.write("u.vtx", kHeaderInput +
                            "0 0 0\r\n4 0 0\r\n4 4 0\r\n3 4 0\r\n3 1 0\r\n1 1 0\r\n"
                            "1 4 0\r\n0 4 0\r\n");
  expect_complete(run_trivert(folder, answers("u.vtx", "u.inc", "n")));
  const std::string scene = folder.read("u.inc");
  const RunResult run = run_preview(folder, "u.inc");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("triangles: 6\n"), std::string::npos);
  EXPECT_NE(run.output.find("opposite-facing triangles: 1 (most face +Z; a fan over a concave "
                            "outline folds back like this: trivert --triangulate fills it)\n"),
            std::string::npos)
      << run.output;
  // The fold (0 0, 3 4, 3 1) covers 4.5 square units, 85 pixels a unit
  // from above: as many cells as that, but for those its edges cut.
  const std::size_t fold = cells_in(view_cells(folder.read("u.svg"), 0), kWarning);
  EXPECT_NEAR(static_cast<double>(fold), 4.5 * 85 * 85, 11.2 * 85) << fold;
  EXPECT_EQ(folder.read("u.inc"), scene);
  expect_drawable(folder, "u.svg");
}

// A correct dense fan, 3,001 thin triangles round a circle of radius 100
// (1.7 pixels a unit from above), covers the disc once:
// light blue, never the dark blue of an overlap, as many cells as the
// disc's area but for those its rim cuts.
TEST(Preview, ADenseFanIsNoOverlap) {
  TempFolder folder;
  std::string list = kHeaderInput;
  const int corners = 3'001;
  for (int i = 0; i < corners; ++i) {
    const double turn = 2 * std::numbers::pi * i / corners;
    char record[64];
    std::snprintf(record, sizeof record, "%.6f %.6f 0\r\n", 100 * std::cos(turn),
                  100 * std::sin(turn));
    list += record;
  }
  folder.write("arc.vtx", list);
  ASSERT_EQ(run_with_arguments(folder, {"arc.vtx", "arc.inc"}).status, 0);
  ASSERT_EQ(run_preview(folder, "arc.inc").status, 0);
  const std::map<Cell, std::string> above = view_cells(folder.read("arc.svg"), 0);
  EXPECT_EQ(cells_in(above, kOverlap), 0U);
  EXPECT_NEAR(static_cast<double>(cells_in(above, kCovered) + cells_in(above, kOutlineColour)),
              std::numbers::pi * 170 * 170, 2 * std::numbers::pi * 170);
}

// The box's values stand under their views, whole, inside the picture and
// apart: a long X of a thin solid keeps its axis letter, and its two Z
// values do not lie on each other.
TEST(Preview, TheBoxsValuesAreInsideAndApart) {
  TempFolder folder;
  folder.write("thin.vtx", kHeaderInput + "2352.123456 0 0\r\n2360 0 0\r\n2360 0.5 0\r\n");
  ASSERT_EQ(
      run_with_arguments(folder, {"--extrude", "5", "--solid", "thin.vtx", "thin.inc"}).status, 0);
  ASSERT_EQ(run_preview(folder, "thin.inc").status, 0);
  const std::string svg = folder.read("thin.svg");
  std::vector<std::pair<double, double>> places;
  for (const char* label :
       {">X 2352.123456 to 2360 (left to right)<", ">Z 0 to 5 (bottom to top)<"}) {
    const std::size_t at = svg.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    const std::size_t start = svg.rfind("<text ", at);
    const double x = std::stod(svg_attribute(svg, start, "x"));
    const double y = std::stod(svg_attribute(svg, start, "y"));
    EXPECT_GE(x, 0);
    EXPECT_LE(x + 7.5 * static_cast<double>(std::string(label).size()), 1690) << label;
    places.emplace_back(x, y);
  }
  EXPECT_GE(std::abs(places[1].second - places[0].second), 13);
}

// Every run of cells lies in its view.
void expect_inside_the_views(const std::string& svg) {
  const std::vector<SvgRect> frames = svg_views(svg);
  std::size_t runs = 0;
  for (const SvgPath& path : svg_paths(svg)) {
    for (const Polygon& polygon : path.polygons) {
      ++runs;
      const bool inside = std::any_of(frames.begin(), frames.end(), [&](const SvgRect& frame) {
        return std::all_of(polygon.begin(), polygon.end(), [&](const Xy& p) {
          return p.x >= frame.x && p.x <= frame.x + frame.width && p.y >= frame.y &&
                 p.y <= frame.y + frame.height;
        });
      });
      EXPECT_TRUE(inside) << polygon[0].x << "," << polygon[0].y;
    }
  }
  EXPECT_GT(runs, 0U);
}

// A coordinate longer than the 255 characters the number reader sees at
// once, converted with exit 0 and copied whole into the scene: the preview
// reads it whole too.
TEST(Preview, ALongCoordinateTrivertWroteIsRead) {
  TempFolder folder;
  const std::string tiny = "0." + std::string(297, '0') + "1";  // 1E-298
  const std::string half = std::string(298, '0') + ".5";
  folder.write("long.vtx",
               kHeaderInput + "0 0 0\r\n1 " + tiny + " 0\r\n" + half + " 1 " + tiny + "\r\n");
  const RunResult converted = run_with_arguments(folder, {"long.vtx", "long.inc"});
  ASSERT_EQ(converted.status, 0) << converted.errors;
  ASSERT_NE(folder.read("long.inc").find(tiny), std::string::npos);
  const RunResult run = run_preview(folder, "long.inc");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output,
            "triangles: 1\n"
            "bounding box: x 0 to 1, y 0 to 1, z 0 to 1e-298\n"
            "degenerate triangles (zero area): 0\n"
            "opposite-facing triangles: 0\n"
            "slivers (turned back by under a millionth of the fan, from rounded coordinates): 0\n");
  expect_inside_the_views(folder.read("long.svg"));
  expect_drawable(folder, "long.svg");
}

struct Extreme {
  const char* label;
  std::string low;
  std::string high;
};

class PreviewAtTheEdgesOfTheRange : public ::testing::TestWithParam<Extreme> {};

// A triangle on three corners of a square box in XY, converted by trivert:
// whatever the box's size, it is no degenerate triangle, and from above it
// is drawn as half of the view's 340-pixel square, every cell inside the
// view.
TEST_P(PreviewAtTheEdgesOfTheRange, IsDrawnAndJudgedLikeAnyScene) {
  TempFolder folder;
  const std::string& low = GetParam().low;
  const std::string& high = GetParam().high;
  folder.write("edge.vtx", kHeaderInput + low + " " + low + " 0\r\n" + high + " " + low + " 0\r\n" +
                               high + " " + high + " 0\r\n");
  const RunResult converted = run_with_arguments(folder, {"edge.vtx", "edge.inc"});
  ASSERT_EQ(converted.status, 0) << converted.errors;
  const RunResult run = run_preview(folder, "edge.inc");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.output.starts_with("triangles: 1\n")) << run.output;
  EXPECT_NE(run.output.find("degenerate triangles (zero area): 0\n"), std::string::npos)
      << run.output;
  const std::string svg = folder.read("edge.svg");
  expect_inside_the_views(svg);
  // Covered, in either colour: at the largest values the fan-fold rule's
  // areas overflow, and it takes the one triangle for a fold.
  const std::map<Cell, std::string> above = view_cells(svg, 0);
  EXPECT_NEAR(static_cast<double>(cells_in(above, kCovered) + cells_in(above, kWarning)),
              340.0 * 340.0 / 2, 2 * 340.0);
  expect_drawable(folder, "edge.svg");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PreviewAtTheEdgesOfTheRange,
    ::testing::Values(Extreme{"e300", "-1E300", "1E300"}, Extreme{"e308", "-1E308", "1E308"},
                      Extreme{"largest", "-1.7976931348623157E308", "1.7976931348623157E308"},
                      Extreme{"subnormal", "0", "5E-324"}),
    [](const ::testing::TestParamInfo<Extreme>& info) { return std::string(info.param.label); });

std::size_t file_size_unit(const TempFolder& folder) {
  const std::string probe = shell_quote((folder.path() / ".probe").string());
  std::system(("ulimit -f 1; head -c 4096 /dev/zero > " + probe + " 2>/dev/null").c_str());
  return fs::file_size(folder.path() / ".probe");
}

// A disk that filled up during the conversion: the preview draws every
// whole triangle and says where the scene ends.
TEST(Preview, ASceneCutShortByAFullDiskIsDrawnToItsLastWholeTriangle) {
  TempFolder folder;
  std::string input = kHeaderInput;
  for (int i = 0; i < 40; ++i) input += std::to_string(i % 5) + " " + std::to_string(i) + " 0\r\n";
  folder.write("in.vtx", input);
  const RunResult full = run_trivert(folder, answers("in.vtx", "cut.inc", "n"), "ulimit -f 6;");
  expect_report(full, "Disk full");
  const std::string scene = folder.read("cut.inc");
  ASSERT_EQ(scene.size(), 6 * file_size_unit(folder));
  const RunResult run = run_preview(folder, "cut.inc");
  EXPECT_EQ(run.status, 1);
  const std::size_t whole = count(scene, "End_Triangle\r\n");
  EXPECT_NE(run.output.find("triangles: " + std::to_string(whole) + "\n"), std::string::npos)
      << run.output;
  const std::string line = std::to_string(count(scene, "\n") + 1);
  EXPECT_TRUE(run.errors.starts_with("trivert: cut.inc:" + line + ": the scene ends early, "))
      << run.errors;
  EXPECT_TRUE(run.errors.ends_with("; the picture shows the " + std::to_string(whole) +
                                   " whole triangles before it\n"))
      << run.errors;
  EXPECT_EQ(count(run.errors, "\n"), 1U);
  expect_drawable(folder, "cut.svg");
}

struct BadFile {
  const char* label;
  std::string bytes;  // written as bad.inc; empty: a folder of that name
  std::string says;
  bool drawn;  // a damaged tail: the picture shows what came before
};

std::string scene_with(const std::string& triangles) {
  return kHeaderOutput + kSceneHeader + triangles + kClosingBlock;
}

const std::string kGood =
    triangle("0           0           0         ", "4           0           0         ",
             "4           4           0         ");

class PreviewBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(PreviewBadFile, OneLineAndOne) {
  TempFolder folder;
  if (GetParam().bytes.empty()) {
    fs::create_directory(folder.path() / "bad.inc");
  } else {
    folder.write("bad.inc", GetParam().bytes);
  }
  const RunResult run = run_preview(folder, "bad.inc");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(count(run.errors, "\n"), 1U) << run.errors;
  EXPECT_TRUE(run.errors.starts_with("trivert: bad.inc")) << run.errors;
  EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
  EXPECT_EQ(folder.exists("bad.svg"), GetParam().drawn);
  if (GetParam().drawn) {
    EXPECT_NE(run.output.find("triangles: 1\n"), std::string::npos) << run.output;
    expect_drawable(folder, "bad.svg");
  } else {
    EXPECT_EQ(run.output, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreviewBadFile,
    ::testing::Values(
        BadFile{"no_scene", "just some text\r\nand more\r\n", "bad.inc:3: no scene", false},
        BadFile{"folder", "", "bad.inc: Path/File access error", false},
        BadFile{"binary",
                std::string("\x7f"
                            "ELF\x02\x01\x01\0\0\0\xff\xfe\r\n\x1b[2J",
                            18) +
                    std::string(100000, '\0'),
                "no scene", false},
        BadFile{"huge_line", std::string(300000, 'x'), "bad.inc:1: no scene", false},
        BadFile{"huge_line_in_scene", scene_with(kGood + std::string(200000, ' ') + kGood),
                "bad.inc:19: the line is longer than any line of a scene", true},
        BadFile{"overflow",
                scene_with(kGood + triangle("1E+999      0           0         ",
                                            "0           0           0         ",
                                            "0           0           0         ")),
                "bad.inc:20: the X coordinate \"1E+999\" is too large", true},
        BadFile{"long_junk",
                scene_with(kGood + triangle(std::string(300, '0') + "x  0           0         ",
                                            "0           0           0         ",
                                            "0           0           0         ")),
                "bad.inc:20: the X coordinate \"" + std::string(60, '0') + "...\" is not a number",
                true},
        BadFile{"junk",
                scene_with(kGood + triangle("0           0           0         ",
                                            "0           \x1b[31m      0         ",
                                            "0           0           0         ")),
                "bad.inc:21: the corner is not", true},
        BadFile{
            "two_corners",
            scene_with(kGood + "   \r\n      Triangle    < 0           0           0          >\r\n"
                               "                  < 1           0           0          >\r\n"
                               "      End_Triangle\r\n"),
            "bad.inc:22: a triangle with two corners", true}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.label); });

// A FIFO or a device as SCENE is refused at once: no writer is waited for.
TEST(Preview, AFifoOrADeviceIsRefusedAtOnce) {
  TempFolder folder;
  const std::string fifo = shell_quote((folder.path() / "fifo.inc").string());
  ASSERT_EQ(std::system(("mkfifo " + fifo).c_str()), 0);
  for (const char* scene : {"fifo.inc", "/dev/zero"}) {
    const RunResult run = run_preview(folder, scene, "timeout 20");
    EXPECT_EQ(run.status, 1) << scene;
    EXPECT_NE(run.errors.find(": not a regular file; --preview may read the scene twice\n"),
              std::string::npos)
        << run.errors;
  }
}

TEST(Preview, WrongUsesAndThePictureOnStandardOutput) {
  TempFolder folder;
  folder.write("hexagon.inc", read_file(examples_folder() / "hexagon.inc"));
  for (const char* arguments : {"", "-", "- out.svg", "a b c", "-- -"}) {
    const RunResult run = run_preview(folder, arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_TRUE(run.errors.starts_with("trivert: --preview")) << run.errors;
    EXPECT_TRUE(
        run.errors.ends_with("       trivert --preview SCENE [PICTURE]\n"
                             "Try 'trivert --help' for more.\n"))
        << run.errors;
  }
  const RunResult same = run_preview(folder, "hexagon.inc ./hexagon.inc");
  EXPECT_EQ(same.status, 1);
  EXPECT_EQ(folder.read("hexagon.inc"), read_file(examples_folder() / "hexagon.inc"));
  const RunResult piped = run_preview(folder, "hexagon.inc -");
  EXPECT_EQ(piped.status, 0);
  EXPECT_TRUE(piped.errors.starts_with("triangles: 4\n")) << piped.errors;
  folder.write("piped.svg", piped.output);
  expect_drawable(folder, "piped.svg");
}

struct SameFile {
  const char* label;
  const char* arguments;  // after --preview, as the shell reads them
  const char* redirect;   // of the picture's standard output, "" for none
};

class PreviewPictureIsTheScene : public ::testing::TestWithParam<SameFile> {};

// Whatever way the picture would reach the scene, nothing is written to it.
TEST_P(PreviewPictureIsTheScene, IsRefusedAndTheSceneStaysAsItWas) {
  TempFolder folder;
  const std::string scene = read_file(examples_folder() / "hexagon.inc");
  folder.write("hex.inc", scene);
  fs::create_directory(folder.path() / "sub");
  fs::create_symlink("hex.inc", folder.path() / "link.inc");
  fs::create_hard_link(folder.path() / "hex.inc", folder.path() / "hard.inc");
  const std::string command = "cd " + shell_quote(folder.path().string()) + " && " +
                              shell_quote(TRIVERT_BINARY) + " --preview " + GetParam().arguments +
                              " " + GetParam().redirect +
                              " 2> .stderr < /dev/null; echo $? > .status";
  ASSERT_EQ(std::system(("bash -c " + shell_quote(command)).c_str()), 0);
  EXPECT_EQ(folder.read(".status"), "1\n");
  EXPECT_NE(folder.read(".stderr").find("the picture is the scene file itself"), std::string::npos)
      << folder.read(".stderr");
  EXPECT_EQ(count(folder.read(".stderr"), "\n"), 1U);
  EXPECT_EQ(folder.read("hex.inc"), scene);
}

INSTANTIATE_TEST_SUITE_P(Ways, PreviewPictureIsTheScene,
                         ::testing::Values(SameFile{"append", "hex.inc -", ">> hex.inc"},
                                           SameFile{"read_write", "hex.inc -", "1<> hex.inc"},
                                           SameFile{"symlink", "hex.inc link.inc", ""},
                                           SameFile{"hard_link", "hex.inc hard.inc", ""},
                                           SameFile{"spelling", "hex.inc sub/../hex.inc", ""},
                                           SameFile{"through_link", "link.inc ./hex.inc", ""}),
                         [](const ::testing::TestParamInfo<SameFile>& info) {
                           return std::string(info.param.label);
                         });

// A disk that fills up under the picture: one line naming it, and the scene
// as it was.
TEST(Preview, AFullDiskUnderThePictureIsOneLine) {
  TempFolder folder;
  const std::string scene = read_file(examples_folder() / "prism.inc");
  folder.write("prism.inc", scene);
  const RunResult run = run_preview(folder, "prism.inc", "ulimit -f 1;");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "trivert: prism.svg: Disk full\n");
  EXPECT_EQ(folder.read("prism.inc"), scene);
}

// A vertex text as trivert writes it for whole numbers: each coordinate
// padded to ten, two blanks between.
std::string whole_vertex(long x, long y) {
  const auto field = [](long value) {
    std::string text = std::to_string(value);
    return text + std::string(10 - text.size(), ' ');
  };
  return field(x) + "  " + field(y) + "  " + field(0);
}

struct HeldKind {
  const char* label;
  bool fan;  // a fan, or triangles none of which shares a corner with the one before
};

class PreviewMemory : public ::testing::TestWithParam<HeldKind> {};

// The preview holds no triangles: from 1,000 triangles to 100,000 its
// memory stays within a block or two.
TEST_P(PreviewMemory, StaysFlat) {
  if (!can_measure_memory()) GTEST_SKIP() << "/usr/bin/time is not installed";
  long peaks[2] = {};
  const long counts[2] = {1'000, 100'000};
  for (int i = 0; i < 2; ++i) {
    TempFolder folder;
    std::string triangles;
    for (long n = 0; n < counts[i]; ++n) {
      triangles += GetParam().fan
                       ? triangle(whole_vertex(0, 0), whole_vertex(n % 1000, n / 1000 + 1),
                                  whole_vertex((n + 1) % 1000, (n + 1) / 1000 + 1))
                       : triangle(whole_vertex(2 * n, 0), whole_vertex(2 * n, 1),
                                  whole_vertex(2 * n + 1, 0));
    }
    folder.write("big.inc", scene_with(triangles));
    const RunResult run = run_preview(folder, "big.inc", measuring_prefix());
    EXPECT_EQ(run.status, 0) << run.errors;
    peaks[i] = peak_kilobytes(folder);
  }
  EXPECT_LT(peaks[1], peaks[0] + 1024) << "small " << peaks[0] << " KB";
}

INSTANTIATE_TEST_SUITE_P(Scenes, PreviewMemory,
                         ::testing::Values(HeldKind{"fan", true}, HeldKind{"apart", false}),
                         [](const ::testing::TestParamInfo<HeldKind>& info) {
                           return std::string(info.param.label);
                         });

using Vec = std::array<double, 3>;
using Corners = std::array<Vec, 3>;

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Vec unit(const Vec& a) {
  const double length = std::sqrt(dot(a, a));
  return {a[0] / length, a[1] / length, a[2] / length};
}

// The triangles of a scene file, each corner's three numbers read between
// its angle brackets.
std::vector<Corners> scene_triangles(const std::string& scene) {
  std::vector<Corners> triangles;
  for (const auto& texts : triangle_texts(scene)) {
    Corners triangle{};
    for (std::size_t k = 0; k < 3; ++k) {
      std::istringstream numbers(texts[k]);
      numbers >> triangle[k][0] >> triangle[k][1] >> triangle[k][2];
    }
    triangles.push_back(triangle);
  }
  return triangles;
}

// Seen from (1, -1, 1) with Z up: the screen's right and up, and the way to
// the eye.
const Vec kEye = unit({1, -1, 1});
const Vec kRight = unit(cross(Vec{-1, 1, -1}, Vec{0, 0, 1}));
const Vec kUp = cross(kRight, Vec{-1 / std::sqrt(3.0), 1 / std::sqrt(3.0), -1 / std::sqrt(3.0)});
// The light comes from the left, the front and above.
const Vec kLight = unit({-3, -4, 5});

struct Face {
  Corners corners;
  Vec normal;
  std::array<Xy, 3> seen;  // where the test's own projection puts it
};

// The scene's faces with the test's own projection fitted to the cells the
// 3-D view paints, and those cells.
struct ThreeD {
  std::vector<Face> faces;  // the scene's, degenerate ones left out
  std::map<Cell, std::string> cells;
};

ThreeD three_d_view(const std::string& svg, const std::string& scene) {
  ThreeD view{{}, view_cells(svg, 2)};
  constexpr double kFar = std::numeric_limits<double>::infinity();
  std::array<double, 4> scene_box{kFar, -kFar, kFar, -kFar};
  std::array<double, 4> drawn_box = scene_box;
  const auto widen = [](std::array<double, 4>& box, Xy p) {
    box = {std::min(box[0], p.x), std::max(box[1], p.x), std::min(box[2], p.y),
           std::max(box[3], p.y)};
  };
  for (const Corners& corners : scene_triangles(scene)) {
    const Vec area = cross(minus(corners[1], corners[0]), minus(corners[2], corners[0]));
    if (dot(area, area) == 0) continue;
    Face face{corners, unit(area), {}};
    for (std::size_t i = 0; i < 3; ++i) {
      face.seen[i] = {dot(corners[i], kRight), -dot(corners[i], kUp)};
      widen(scene_box, face.seen[i]);
    }
    view.faces.push_back(face);
  }
  for (const auto& [cell, colour] : view.cells) {
    widen(drawn_box, {cell.first + 0.0, cell.second + 0.0});
    widen(drawn_box, {cell.first + 1.0, cell.second + 1.0});
  }
  // The view is the projection scaled alike in both directions and moved:
  // the painted cells reach as far as the scene's corners, to a cell.
  const double scale = (drawn_box[1] - drawn_box[0]) / (scene_box[1] - scene_box[0]);
  EXPECT_NEAR((drawn_box[3] - drawn_box[2]) / (scene_box[3] - scene_box[2]), scale, scale * 0.01);
  for (Face& face : view.faces) {
    for (Xy& p : face.seen) {
      p = {drawn_box[0] + (p.x - scene_box[0]) * scale,
           drawn_box[2] + (p.y - scene_box[2]) * scale};
    }
  }
  return view;
}

// How near the eye the face's plane passes at a place of the view.
double depth_at(const Face& face, Xy p) {
  // Solve p = a + u (b - a) + v (c - a) on the screen, then interpolate.
  const Xy& a = face.seen[0];
  const Xy& b = face.seen[1];
  const Xy& c = face.seen[2];
  const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  const double u = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / det;
  const double v = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / det;
  const double da = dot(face.corners[0], kEye);
  return da + u * (dot(face.corners[1], kEye) - da) + v * (dot(face.corners[2], kEye) - da);
}

bool inside_by(const Polygon& triangle, Xy p, double margin) {
  if (triangle.size() != 3 || std::abs(doubled_area(triangle)) < 1) return false;
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < 3; ++i) {
    nearest = std::min(nearest, segment_distance(triangle[i], triangle[(i + 1) % 3], p));
  }
  return winding(triangle, p) != 0 && nearest > margin;
}

int brightness(const std::string& colour) {
  int sum = 0;
  for (std::size_t i = 0; i < 3; ++i) sum += std::stoi(colour.substr(1 + 2 * i, 2), nullptr, 16);
  return sum;
}

// The colour of each face where the test finds it nearest the eye, well
// inside it, and that it is one colour there: no face behind shows through.
// Faces that meet the light more squarely are lighter.
std::vector<std::string> expect_true_3d(const std::string& svg, const std::string& scene,
                                        std::size_t faces) {
  const ThreeD view = three_d_view(svg, scene);
  EXPECT_EQ(view.faces.size(), faces);
  std::vector<std::string> colours(view.faces.size());
  int judged = 0;
  for (const auto& [cell, colour] : view.cells) {
    const Xy p{cell.first + 0.5, cell.second + 0.5};
    std::size_t nearest = view.faces.size();
    bool clear = true;
    for (std::size_t f = 0; f < view.faces.size(); ++f) {
      const Polygon seen(view.faces[f].seen.begin(), view.faces[f].seen.end());
      if (inside_by(seen, p, 2)) {
        if (nearest == view.faces.size() ||
            depth_at(view.faces[f], p) > depth_at(view.faces[nearest], p)) {
          nearest = f;
        }
      } else if (inside_by(seen, p, -2)) {
        clear = false;  // too near an edge to tell
      }
    }
    if (!clear || nearest == view.faces.size()) continue;
    if (colours[nearest].empty()) colours[nearest] = colour;
    EXPECT_EQ(colour, colours[nearest]) << "at " << p.x << "," << p.y;
    ++judged;
  }
  EXPECT_GT(judged, 5000);
  for (std::size_t i = 0; i < view.faces.size(); ++i) {
    for (std::size_t k = 0; k < view.faces.size(); ++k) {
      const double lit_i = std::abs(dot(view.faces[i].normal, kLight));
      const double lit_k = std::abs(dot(view.faces[k].normal, kLight));
      if (lit_i > lit_k + 0.125 && !colours[i].empty() && !colours[k].empty()) {
        EXPECT_GT(brightness(colours[i]), brightness(colours[k]))
            << colours[i] << " lit " << lit_i << ", " << colours[k] << " lit " << lit_k;
      }
    }
  }
  return colours;
}

// The prism's four walls, open at the top: through the opening the inside
// of the back walls shows.
TEST(PreviewIn3D, ThePrismsWallsHideWhatIsBehindThem) {
  TempFolder folder;
  const std::string scene = read_file(examples_folder() / "prism.inc");
  folder.write("prism.inc", scene);
  ASSERT_EQ(run_preview(folder, "prism.inc").status, 0);
  expect_true_3d(folder.read("prism.svg"), scene, 8);
}

// The closed prism: its top, its front and its right side show, and the
// top, which faces the light above most squarely, is the lightest.
TEST(PreviewIn3D, TheSolidShowsItsNearFacesLitByTheLight) {
  TempFolder folder;
  folder.write("prism.vtx", read_file(examples_folder() / "prism.vtx"));
  const RunResult converted =
      run_with_arguments(folder, {"--extrude", "2.5", "--solid", "prism.vtx", "prism-solid.inc"});
  ASSERT_EQ(converted.status, 0) << converted.errors;
  const std::string scene = folder.read("prism-solid.inc");
  ASSERT_EQ(run_preview(folder, "prism-solid.inc").status, 0);
  const std::string svg = folder.read("prism-solid.svg");
  const std::vector<std::string> colours = expect_true_3d(svg, scene, 12);
  const ThreeD view = three_d_view(svg, scene);
  int top = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (view.faces[i].normal[2] > 0.99 && !colours[i].empty()) top = brightness(colours[i]);
  }
  EXPECT_GT(top, 0) << "the top shows";
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (std::abs(view.faces[i].normal[2]) < 0.01 && !colours[i].empty()) {
      EXPECT_LT(brightness(colours[i]), top) << colours[i];
    }
    // The bottom faces away, behind the rest.
    if (view.faces[i].normal[2] < -0.99) {
      EXPECT_TRUE(colours[i].empty());
    }
  }
  EXPECT_EQ(svg, read_file(examples_folder() / "prism-solid.svg"))
      << "run trivert --preview on the solid of prism.vtx into examples/prism-solid.svg";
  expect_drawable(folder, "prism-solid.svg");
}

// A solid of many triangles: a well-formed picture that only draws, every
// view filled.
TEST(PreviewIn3D, ABigSceneIsDrawnByItsPixels) {
  TempFolder folder;
  std::string input = kHeaderInput;
  const int corners = 30'000;
  for (int i = 0; i < corners; ++i) {
    const double turn = 2 * std::numbers::pi * i / corners;
    input += std::to_string(std::cos(turn)) + " " + std::to_string(std::sin(turn)) + " 0\r\n";
  }
  folder.write("big.vtx", input);
  const RunResult converted =
      run_with_arguments(folder, {"--extrude", "1", "--solid", "big.vtx", "big.inc"});
  ASSERT_EQ(converted.status, 0) << converted.errors;
  const RunResult run = run_preview(folder, "big.inc");
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string svg = folder.read("big.svg");
  EXPECT_GT(count(svg, "shape-rendering=\"crispEdges\""), 3U);
  std::array<bool, 3> drawn{};
  for (const SvgPath& path : svg_paths(svg)) {
    for (const Polygon& polygon : path.polygons) {
      for (std::size_t v = 0; v < 3; ++v) {
        const double left = 80 + 560.0 * static_cast<double>(v);
        drawn[v] = drawn[v] || (polygon[0].x >= left && polygon[0].x < left + 460);
      }
    }
  }
  EXPECT_EQ(drawn, (std::array<bool, 3>{true, true, true}));
  expect_drawable(folder, "big.svg");
}

}  // namespace
}  // namespace trivert::testing
