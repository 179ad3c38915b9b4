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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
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

// The numbers of every subpath of three corners ("Mx y x y x yz") in the
// triangles' path elements, outlined or filled, of the flat views.
std::vector<std::vector<double>> triangle_subpaths(const std::string& svg) {
  std::vector<std::vector<double>> subpaths;
  for (const char* fill :
       {"<path fill=\"#2f6db5\" fill-opacity", "<path fill=\"#f26b0f\" fill-opacity"}) {
    for (std::size_t at = svg.find(fill); at != std::string::npos; at = svg.find(fill, at + 1)) {
      const std::size_t data = svg.find(" d=\"", at) + 4;
      const std::string text = svg.substr(data, svg.find('"', data) - data);
      std::size_t from = 0;
      for (std::size_t end = text.find('z'); end != std::string::npos;
           from = end + 1, end = text.find('z', from)) {
        std::istringstream numbers(text.substr(from + 1, end - from - 1));
        std::vector<double> p;
        for (double number = 0; numbers >> number;) p.push_back(number);
        if (p.size() == 6) subpaths.push_back(p);
      }
    }
  }
  return subpaths;
}

// The doubled area of each polygon drawn in the view that begins at `left`.
std::vector<double> areas_in_view(const std::string& svg, double left, double right) {
  std::vector<double> areas;
  for (const std::vector<double>& p : triangle_subpaths(svg)) {
    if (p[0] < left || p[0] > right) continue;
    areas.push_back(std::abs((p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1])));
  }
  return areas;
}

constexpr double kTopView[2] = {0, 600};
constexpr double kFrontView[2] = {600, 1200};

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

// The prism's walls stand upright: lines from above, areas from the front.
TEST(Preview, ThePrismShowsItsWallsInTheFrontView) {
  TempFolder folder;
  folder.write("prism.inc", read_file(examples_folder() / "prism.inc"));
  const RunResult run = run_preview(folder, "prism.inc walls.svg");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("triangles: 8\n"), std::string::npos);
  EXPECT_NE(run.output.find("opposite-facing triangles: 0\n"), std::string::npos);
  const std::string svg = folder.read("walls.svg");
  const std::vector<double> above = areas_in_view(svg, kTopView[0], kTopView[1]);
  const std::vector<double> front = areas_in_view(svg, kFrontView[0], kFrontView[1]);
  ASSERT_EQ(above.size(), 8U);
  ASSERT_EQ(front.size(), 8U);
  EXPECT_EQ(std::count(above.begin(), above.end(), 0.0), 8);
  EXPECT_EQ(std::count(front.begin(), front.end(), 0.0), 4);  // the walls at X = 0 and 3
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
  EXPECT_EQ(count(folder.read("u.svg"), "<path fill=\"#f26b0f\""), 2U);
  EXPECT_EQ(folder.read("u.inc"), scene);
  expect_drawable(folder, "u.svg");
}

// Every corner of every polygon lies in its view (with the half pixel of
// the two written decimals to spare).
void expect_inside_the_views(const std::string& svg) {
  std::size_t corners = 0;
  for (const std::vector<double>& p : triangle_subpaths(svg)) {
    for (std::size_t i = 0; i < p.size(); i += 2, ++corners) {
      const double x = p[i];
      const double y = p[i + 1];
      EXPECT_TRUE((x >= 79.95 && x <= 540.05) || (x >= 639.95 && x <= 1100.05)) << x;
      EXPECT_TRUE(y >= 49.95 && y <= 390.05) << y;
    }
  }
  EXPECT_GT(corners, 0U);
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
// is drawn as half of the view's 340-pixel square (doubled area 340 * 340),
// every corner inside the view.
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
  const std::vector<double> above = areas_in_view(svg, kTopView[0], kTopView[1]);
  ASSERT_EQ(above.size(), 1U);
  EXPECT_NEAR(above[0], 340.0 * 340.0, 2.0);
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
  EXPECT_EQ(triangle_subpaths(folder.read("cut.svg")).size(), 2 * whole);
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
  bool fan;      // a fan, or triangles none of which shares a corner with the one before
  long most_kb;  // the most the peak may grow from 1,000 triangles to 100,000
};

class PreviewMemory : public ::testing::TestWithParam<HeldKind> {};

// What the preview holds of a scene is at most 64 bytes a triangle (a fan
// 26); a scene it cannot hold so, whose triangles share no corners, it
// reads again to draw, in flat memory.
TEST_P(PreviewMemory, GrowsAtMostSixtyFourBytesATriangle) {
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
  EXPECT_LT(peaks[1], peaks[0] + GetParam().most_kb) << "small " << peaks[0] << " KB";
}

INSTANTIATE_TEST_SUITE_P(Scenes, PreviewMemory,
                         ::testing::Values(HeldKind{"fan", true, 64L * 99'000 / 1024 + 4 * 1024},
                                           HeldKind{"apart", false, 8L * 1024}),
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

// The faces of the 3-D view as painted, each matched to the scene triangle
// it shows, and the scene's faces with their projection fitted to the view.
struct ThreeD {
  std::vector<Face> faces;           // the scene's, degenerate ones left out
  std::vector<std::size_t> painted;  // face index of each polygon, in paint order
  std::vector<std::string> colours;  // the fill of each polygon
  std::vector<Polygon> polygons;
};

ThreeD three_d_view(const std::string& svg, const std::string& scene) {
  ThreeD view;
  const std::vector<SvgRect> frames = svg_views(svg);
  EXPECT_EQ(frames.size(), 3U);
  const double left = frames.at(2).x;
  for (const SvgPath& path : svg_paths(svg)) {
    for (const Polygon& polygon : path.polygons) {
      if (polygon.empty() || polygon[0].x < left) continue;
      view.polygons.push_back(polygon);
      view.colours.push_back(path.fill);
    }
  }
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
  for (const Polygon& polygon : view.polygons) {
    for (const Xy& p : polygon) widen(drawn_box, p);
  }
  // The view is the projection scaled alike in both directions and moved.
  const double scale = (drawn_box[1] - drawn_box[0]) / (scene_box[1] - scene_box[0]);
  EXPECT_NEAR((drawn_box[3] - drawn_box[2]) / (scene_box[3] - scene_box[2]), scale, scale * 0.002);
  for (Face& face : view.faces) {
    for (Xy& p : face.seen) {
      p = {drawn_box[0] + (p.x - scene_box[0]) * scale,
           drawn_box[2] + (p.y - scene_box[2]) * scale};
    }
  }
  for (const Polygon& polygon : view.polygons) {
    std::size_t found = view.faces.size();
    for (std::size_t f = 0; f < view.faces.size() && polygon.size() == 3; ++f) {
      bool all = true;
      for (const Xy& p : polygon) {
        bool any = false;
        for (const Xy& q : view.faces[f].seen) any = any || std::hypot(p.x - q.x, p.y - q.y) < 0.3;
        all = all && any;
      }
      if (all) found = f;
    }
    EXPECT_LT(found, view.faces.size()) << "a face drawn that the scene does not have";
    view.painted.push_back(found);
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

// Everywhere in the view, the face painted last is the one nearest the eye
// along the line of sight there; faces that meet the light more squarely are
// lighter. Of a closed solid only the faces turned towards the eye are
// painted: the others lie behind them.
void expect_true_3d(const std::string& svg, const std::string& scene, std::size_t faces,
                    bool closed = false) {
  const ThreeD view = three_d_view(svg, scene);
  ASSERT_EQ(view.faces.size(), faces);
  std::size_t towards_the_eye = 0;
  for (const auto& face : view.faces) towards_the_eye += dot(face.normal, kEye) > 0 ? 1 : 0;
  ASSERT_EQ(view.painted.size(), closed ? towards_the_eye : faces);
  std::vector<std::size_t> each = view.painted;
  std::sort(each.begin(), each.end());
  EXPECT_EQ(std::unique(each.begin(), each.end()), each.end()) << "a face drawn twice";
  int judged = 0;
  for (int y = 50; y < 390; y += 5) {
    for (int x = 1200; x < 1660; x += 5) {
      const Xy p{x + 0.5, y + 0.5};
      std::size_t nearest = faces;
      bool clear = true;
      for (std::size_t f = 0; f < faces; ++f) {
        const Polygon seen(view.faces[f].seen.begin(), view.faces[f].seen.end());
        if (inside_by(seen, p, 1)) {
          if (nearest == faces || depth_at(view.faces[f], p) > depth_at(view.faces[nearest], p)) {
            nearest = f;
          }
        } else if (inside_by(seen, p, -1)) {
          clear = false;  // too near an edge to tell
        }
      }
      if (!clear || nearest == faces) continue;
      std::size_t last = faces;
      for (std::size_t i = 0; i < view.polygons.size(); ++i) {
        if (inside_by(view.polygons[i], p, 0)) last = view.painted[i];
      }
      EXPECT_EQ(last, nearest) << "at " << p.x << "," << p.y;
      ++judged;
    }
  }
  EXPECT_GT(judged, 500);
  for (std::size_t i = 0; i < view.polygons.size(); ++i) {
    for (std::size_t k = 0; k < view.polygons.size(); ++k) {
      const double lit_i = std::abs(dot(view.faces[view.painted[i]].normal, kLight));
      const double lit_k = std::abs(dot(view.faces[view.painted[k]].normal, kLight));
      if (lit_i > lit_k + 0.125) {
        EXPECT_GT(brightness(view.colours[i]), brightness(view.colours[k]))
            << view.colours[i] << " lit " << lit_i << ", " << view.colours[k] << " lit " << lit_k;
      }
    }
  }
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
  expect_true_3d(svg, scene, 12, true);
  const ThreeD view = three_d_view(svg, scene);
  int top = 0;
  int sides = 0;
  for (std::size_t i = 0; i < view.polygons.size(); ++i) {
    const bool up = std::abs(view.faces[view.painted[i]].normal[2]) > 0.99;
    (up ? top : sides) = std::max(up ? top : sides, brightness(view.colours[i]));
  }
  for (std::size_t i = 0; i < view.polygons.size(); ++i) {
    if (std::abs(view.faces[view.painted[i]].normal[2]) < 0.01) {
      EXPECT_LT(brightness(view.colours[i]), top) << view.colours[i];
    }
  }
  EXPECT_EQ(svg, read_file(examples_folder() / "prism-solid.svg"))
      << "run trivert --preview on the solid of prism.vtx into examples/prism-solid.svg";
  expect_drawable(folder, "prism-solid.svg");
}

// Past the number of triangles that are outlined one by one, every view is
// drawn by its pixels: still a well-formed picture that only draws, every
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
  EXPECT_EQ(count(svg, "stroke-linejoin"), 0U) << "no triangle outlined";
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
