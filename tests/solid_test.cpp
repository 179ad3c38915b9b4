// --extrude OFFSET --solid against the built program: each solid judged by a
// check written here from the scene's triangles alone. Coordinates are read
// as whole thousandths, so every sum below is an exact integer: each directed
// edge is met exactly once by its reverse (closed, and every face turned the
// same way as its neighbours), the signed volume is the region's area times
// |OFFSET| (so the faces turn outward), each place has one corner text (walls
// and caps meet on identical corners), and the count is two triangles per
// ring edge and twice the filling's.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "program_runner.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

using Point = std::array<std::int64_t, 3>;  // in thousandths
using Ring = std::vector<Point>;            // whole units, as written to the list
using Triangle = std::array<Point, 3>;

struct Outline {
  const char* name;
  std::vector<Ring> rings;
  // +1 for a ring that adds to the region (an outline, an island), -1 for a
  // hole.
  std::vector<int> signs;
  std::string offset = "2";
  // Whether each ring's list repeats its first corner at its end.
  bool repeats_first = true;
  // Records after the rings that add nothing to the solid.
  std::string tail{};
};

std::string text_of(std::int64_t value) { return std::to_string(value); }

std::string list_of(const Outline& outline) {
  std::string list = kHeaderInput;
  for (const Ring& ring : outline.rings) {
    const std::size_t count = ring.size() + (outline.repeats_first ? 1 : 0);
    for (std::size_t k = 0; k < count; ++k) {
      const Point& p = ring[k % ring.size()];
      list += text_of(p[0]) + " " + text_of(p[1]) + " " + text_of(p[2]) + "\r\n";
    }
  }
  return list + outline.tail;
}

// A corner's coordinate text as whole thousandths (scene_layout.h).
std::int64_t thousandths_of(const std::string& text) {
  const std::optional<std::int64_t> value = thousandths(text);
  EXPECT_TRUE(value) << text;
  return value.value_or(0);
}

struct SceneTriangles {
  std::vector<Triangle> triangles;
  std::map<Point, std::set<std::string>> texts;  // every text a place is written with
};

SceneTriangles triangles_of(const std::string& scene) {
  SceneTriangles found;
  for (const auto& texts : triangle_texts(scene)) {
    Triangle triangle{};
    for (std::size_t k = 0; k < 3; ++k) {
      std::istringstream values(texts[k]);
      for (std::int64_t& value : triangle[k]) {
        std::string word;
        values >> word;
        value = thousandths_of(word);
      }
      found.texts[triangle[k]].insert(texts[k]);
    }
    found.triangles.push_back(triangle);
  }
  return found;
}

std::int64_t doubled_area(const Ring& ring) {
  std::int64_t sum = 0;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const Point& a = ring[k];
    const Point& b = ring[(k + 1) % ring.size()];
    sum += a[0] * b[1] - b[0] * a[1];
  }
  return sum;
}

// Six times the signed volume the triangle encloses with the origin. The
// outlines are a few units across, so in thousandths every product stays far
// inside 64 bits.
std::int64_t six_volume(const Triangle& t) {
  const auto& [a, b, c] = t;
  return a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
         a[2] * (b[0] * c[1] - b[1] * c[0]);
}

bool has_area(const Triangle& t) {
  std::array<std::int64_t, 3> u{}, v{};
  for (std::size_t k = 0; k < 3; ++k) {
    u[k] = t[1][k] - t[0][k];
    v[k] = t[2][k] - t[0][k];
  }
  return u[1] * v[2] != u[2] * v[1] || u[2] * v[0] != u[0] * v[2] || u[0] * v[1] != u[1] * v[0];
}

void expect_closed_outward_solid(const Outline& outline, const std::string& scene) {
  const SceneTriangles found = triangles_of(scene);
  for (const auto& [place, texts] : found.texts) EXPECT_EQ(texts.size(), 1u) << *texts.begin();
  std::map<std::pair<Point, Point>, int> edges;
  std::int64_t volume = 0;
  for (const Triangle& t : found.triangles) {
    EXPECT_TRUE(has_area(t));
    volume += six_volume(t);
    for (std::size_t k = 0; k < 3; ++k) ++edges[{t[k], t[(k + 1) % 3]}];
  }
  for (const auto& [edge, uses] : edges) {
    EXPECT_EQ(uses, 1);
    const auto reverse = edges.find({edge.second, edge.first});
    EXPECT_TRUE(reverse != edges.end() && reverse->second == 1);
  }
  // 6 V = 3 (doubled area) |h|, with the area in whole units squared and the
  // volume in thousandths cubed.
  std::int64_t region = 0;
  std::size_t corners = 0, pieces = 0;
  for (std::size_t k = 0; k < outline.rings.size(); ++k) {
    region += outline.signs[k] * std::llabs(doubled_area(outline.rings[k]));
    corners += outline.rings[k].size();
    pieces += outline.signs[k] > 0 ? 1 : 0;
  }
  const std::int64_t height = std::llabs(thousandths_of(outline.offset));
  EXPECT_EQ(volume, 3 * region * 1000000 * height);
  const std::size_t holes = outline.rings.size() - pieces;
  const std::size_t filling = corners - 2 * pieces + 2 * holes;
  EXPECT_EQ(found.triangles.size(), 2 * corners + 2 * filling);
}

Ring square(std::int64_t x, std::int64_t y, std::int64_t size, bool clockwise = false) {
  Ring ring{{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}};
  if (clockwise) std::swap(ring[1], ring[3]);
  return ring;
}

Ring moved_up(Ring ring, std::int64_t z) {
  for (Point& p : ring) p[2] += z;
  return ring;
}

const Ring kPrism{{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}};  // examples/prism.vtx
const Ring kL{{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
// Corners on straight runs of every side: they stay corners of both caps.
const Ring kCollinear{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0},
                      {3, 2, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}};

std::vector<Outline> outlines() {
  const Ring plate = square(0, 0, 10);
  return {
      {"square", {square(0, 0, 4)}, {1}},
      {"square down", {square(0, 0, 4)}, {1}, "-2"},
      {"square clockwise, not repeated", {square(0, 0, 4, true)}, {1}, "3", false},
      {"clockwise down, not repeated", {square(0, 0, 4, true)}, {1}, "-3", false},
      {"prism", {kPrism}, {1}, "2.5"},
      {"prism down", {kPrism}, {1}, "-2.5"},
      {"L, not repeated", {kL}, {1}, "1", false},
      {"collinear corners", {kCollinear}, {1}, "1.25"},
      {"plate with two holes", {plate, square(1, 1, 2, true), square(5, 5, 3)}, {1, -1, -1}},
      {"plate with two holes down",
       {plate, square(1, 1, 2), square(5, 5, 3, true)},
       {1, -1, -1},
       "-0.5"},
      {"island in a hole",
       {square(0, 0, 12), square(2, 2, 8, true), square(4, 4, 4)},
       {1, -1, 1},
       "1"},
      {"hole given first, island clockwise",
       {square(2, 2, 8), square(0, 0, 12), square(4, 4, 4, true)},
       {-1, 1, 1},
       "-1"},
      {"two pieces", {square(0, 0, 2), square(5, 0, 2, true)}, {1, 1}, "4"},
      {"a ring of one repeated point",
       {square(0, 0, 4)},
       {1},
       "2",
       true,
       "7 7 0\r\n7 7 0\r\n7 7 0\r\n"},
      {"lifted to Z = 5", {moved_up(square(0, 0, 4, true), 5)}, {1}, "-7"},
      // Each bottom corner keeps its own Z: the caps are not flat, yet the
      // solid stays closed and the top stays the bottom moved by OFFSET.
      {"one corner raised", {{{0, 0, 0}, {4, 0, 0}, {4, 4, 3}, {0, 4, 0}}}, {1}, "2"},
  };
}

TEST(Solid, EachOutlineMakesAClosedOutwardSolid) {
  for (const Outline& outline : outlines()) {
    SCOPED_TRACE(outline.name);
    TempFolder folder;
    folder.write("in.vtx", list_of(outline));
    const RunResult run =
        run_with_arguments(folder, {"--extrude", outline.offset, "--solid", "in.vtx", "out.inc"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::string scene = folder.read("out.inc");
    EXPECT_TRUE(scene.starts_with(kHeaderOutput + kSceneHeader));
    EXPECT_TRUE(scene.ends_with(kClosingBlock));
    expect_closed_outward_solid(outline, scene);
  }
}

// The walls are the extrusion's: every wall triangle of the open prism is in
// the solid, corner texts and all (some turned round where the solid needs
// it), and the top cap's corners are the walls' top corners.
TEST(Solid, WallsAreTheExtrusionsOwn) {
  TempFolder folder;
  folder.write("prism.vtx", read_file(examples_folder() / "prism.vtx"));
  ASSERT_EQ(run_with_arguments(folder, {"--extrude", "2.5", "prism.vtx", "walls.inc"}).status, 0);
  ASSERT_EQ(
      run_with_arguments(folder, {"--solid", "--extrude=2.5", "prism.vtx", "solid.inc"}).status, 0);
  const auto corner_sets = [](const std::string& scene) {
    std::set<std::set<std::string>> triangles;
    for (const auto& texts : triangle_texts(scene)) triangles.insert({texts.begin(), texts.end()});
    return triangles;
  };
  const std::set<std::set<std::string>> walls = corner_sets(folder.read("walls.inc"));
  const std::set<std::set<std::string>> solid = corner_sets(folder.read("solid.inc"));
  ASSERT_EQ(walls.size(), 8u);
  EXPECT_EQ(solid.size(), 12u);
  for (const auto& wall : walls) EXPECT_EQ(solid.count(wall), 1u);
}

// A mesh tool finds nothing to mend and the volume the outline encloses.
TEST(Solid, AdmeshFindsAClosedSolidWithNothingToFix) {
  if (std::system("command -v admesh >/dev/null 2>&1") != 0) GTEST_SKIP() << "admesh missing";
  TempFolder folder;
  const Outline plate = outlines()[8];  // 100 less 4 and 9, raised by 2
  folder.write("in.vtx", list_of(plate));
  ASSERT_EQ(run_with_arguments(
                folder, {"--extrude", "2", "--solid", "--format", "stl", "in.vtx", "plate.stl"})
                .status,
            0);
  const std::string log = (folder.path() / "admesh.log").string();
  std::system(("cd " + shell_quote(folder.path().string()) + " && timeout 60 admesh plate.stl >" +
               shell_quote(log) + " 2>&1")
                  .c_str());
  const std::string checked = read_file(log);
  for (const char* line :
       {"All facets connected.", "Number of facets                 :    52                  52",
        "Total disconnected facets        :     0                   0",
        "Number of parts       :     1", "Edges fixed           :     0",
        "Facets reversed       :     0", "Backwards edges       :     0",
        "Normals fixed         :     0", "Facets added          :     0"}) {
    EXPECT_NE(checked.find(line), std::string::npos) << line << "\n" << checked;
  }
  // admesh sums in single precision.
  const std::size_t volume = checked.find("Volume   :");
  ASSERT_NE(volume, std::string::npos) << checked;
  EXPECT_NEAR(std::stod(checked.substr(volume + 10)), 174.0, 1e-3);
}

// Crossing rings are filled with corners made where they cross: the
// filling's warning, never a hang, and a solid.
TEST(Solid, CrossingRingsAreWarnedOfAndStillMakeASolid) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "0 0 0\r\n2 2 0\r\n2 0 0\r\n0 2 0\r\n");
  const RunResult run =
      run_with_arguments(folder, {"--extrude", "1", "--solid", "in.vtx", "out.inc"}, "timeout 20");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors,
            "trivert: in.vtx:8: warning: the outline crosses itself: the edge of lines 8-9 crosses "
            "the edge of lines 10-11; new corners were made where edges cross, and the filling "
            "covers what the outline encloses an odd number of times\n");
  EXPECT_TRUE(folder.read("out.inc").ends_with(kClosingBlock));
}

TEST(Solid, WhatCannotBeASolidSaysWhy) {
  struct Case {
    std::vector<std::string> arguments;
    std::string vertices;
    int status;
    std::string first_line;
  };
  const Case cases[] = {
      {{"--solid", "in.vtx", "out.inc"},
       "0 0 0\r\n",
       2,
       "trivert: --solid closes an extrusion: give --extrude OFFSET with it"},
      {{"--extrude", "-0", "--solid", "in.vtx", "out.inc"},
       "0 0 0\r\n",
       2,
       "trivert: --solid needs a height: an OFFSET of 0 encloses nothing"},
      {{"--extrude", "1", "--solid", "in.vtx", "out.inc"},
       "0 0 0\r\n1 O 0\r\n1 1 0\r\n",
       1,
       "trivert: in.vtx:9: Type mismatch"},
      {{"--extrude", "1", "--solid", "in.vtx", "out.inc"},
       "0 0 0\r\n1 0 0\r\n1 1 3.5e38\r\n",
       1,
       "trivert: in.vtx:10: Overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_line);
    TempFolder folder;
    folder.write("in.vtx", kHeaderInput + c.vertices);
    const RunResult run = run_with_arguments(folder, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), c.first_line);
    EXPECT_EQ(folder.exists("out.inc"), c.status == 1);
  }
}

// The pictures beside the README are what the preview draws of these solids.
TEST(Solid, TheExamplePicturesAreTrue) {
  struct Picture {
    std::filesystem::path list;
    const char* offset;
    const char* svg;
  };
  const Picture pictures[] = {{examples_folder() / "prism.vtx", "2.5", "prism-solid.svg"},
                              {examples_folder() / "solids" / "plate.vtx", "1", "plate-hole.svg"}};
  for (const Picture& picture : pictures) {
    SCOPED_TRACE(picture.svg);
    TempFolder folder;
    folder.write("in.vtx", read_file(picture.list));
    // The picture names its scene.
    const std::string scene = std::filesystem::path(picture.svg).replace_extension(".inc");
    ASSERT_EQ(run_with_arguments(folder, {"--extrude", picture.offset, "--solid", "in.vtx", scene})
                  .status,
              0);
    ASSERT_EQ(run_with_arguments(folder, {"--preview", scene}).status, 0);
    EXPECT_EQ(folder.read(picture.svg), read_file(examples_folder() / picture.svg))
        << "in examples/: trivert --extrude " << picture.offset << " --solid "
        << picture.list.filename() << " " << scene << ", then trivert --preview " << scene;
  }
}

}  // namespace
}  // namespace trivert::testing
