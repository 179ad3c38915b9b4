// --triangulate against the built program: outlines of every shape filled,
// judged by an exact check written here from the scene's triangles alone
// (doubled areas in integers, every triangle turning the first ring's way,
// every inner edge met once from each side), and what cannot be filled.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "program_runner.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

using Point = std::array<std::int64_t, 3>;
using Ring = std::vector<Point>;

struct Outline {
  const char* name;
  std::vector<Ring> rings;
  // The doubled area of the region: each ring's doubled area, added for an
  // outline or an island and taken away for a hole.
  std::vector<int> signs;
  // Which two axes the outline lies in (0 x, 1 y, 2 z).
  std::array<int, 2> plane{0, 1};
};

std::string text_of(std::int64_t value) { return std::to_string(value); }

// The vertex list: the header, then each ring with its first corner repeated
// to close it.
std::string list_of(const Outline& outline) {
  std::string list = kHeaderInput;
  for (const Ring& ring : outline.rings) {
    for (std::size_t k = 0; k <= ring.size(); ++k) {
      const Point& p = ring[k % ring.size()];
      list += text_of(p[0]) + " " + text_of(p[1]) + " " + text_of(p[2]) + "\r\n";
    }
  }
  return list;
}

std::int64_t doubled_area(const Ring& ring, std::array<int, 2> plane) {
  std::int64_t sum = 0;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const Point& a = ring[k];
    const Point& b = ring[(k + 1) % ring.size()];
    sum += a[plane[0]] * b[plane[1]] - b[plane[0]] * a[plane[1]];
  }
  return sum;
}

std::vector<std::array<Point, 3>> triangles_of(const std::string& scene) {
  std::vector<std::array<Point, 3>> triangles;
  for (const auto& texts : triangle_texts(scene)) {
    std::array<Point, 3> triangle{};
    for (std::size_t k = 0; k < 3; ++k) {
      std::istringstream values(texts[k]);
      values >> triangle[k][0] >> triangle[k][1] >> triangle[k][2];
    }
    triangles.push_back(triangle);
  }
  return triangles;
}

// Sheds corners that repeat the one before, as the program's rings do, to
// count the corners of each ring.
std::size_t corner_count(const Outline& outline) {
  std::size_t count = 0;
  for (const Ring& ring : outline.rings) count += ring.size();
  return count;
}

void expect_exact_filling(const Outline& outline, const std::string& scene) {
  const std::vector<std::array<Point, 3>> triangles = triangles_of(scene);
  const std::array<int, 2> plane = outline.plane;
  const std::int64_t first_turn = doubled_area(outline.rings.front(), plane);
  std::int64_t region = 0;
  for (std::size_t k = 0; k < outline.rings.size(); ++k) {
    region += outline.signs[k] * std::llabs(doubled_area(outline.rings[k], plane));
  }
  // Every triangle turns as the first ring does and has area; together they
  // have exactly the region's area.
  std::int64_t covered = 0;
  std::map<std::pair<Point, Point>, int> edges;
  for (const auto& t : triangles) {
    const std::int64_t turn = doubled_area({t[0], t[1], t[2]}, plane);
    EXPECT_NE(turn, 0);
    EXPECT_EQ(turn > 0, first_turn > 0);
    covered += std::llabs(turn);
    for (std::size_t k = 0; k < 3; ++k) ++edges[{t[k], t[(k + 1) % 3]}];
  }
  EXPECT_EQ(covered, region);
  // An edge that is no side of a ring is met once from each side, so no two
  // triangles overlap and none leaves a gap inside.
  std::map<std::pair<Point, Point>, int> sides;
  for (const Ring& ring : outline.rings) {
    for (std::size_t k = 0; k < ring.size(); ++k) {
      ++sides[{ring[k], ring[(k + 1) % ring.size()]}];
      ++sides[{ring[(k + 1) % ring.size()], ring[k]}];
    }
  }
  for (const auto& [edge, uses] : edges) {
    EXPECT_EQ(uses, 1);
    if (sides.count(edge) == 0) {
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
    }
  }
  // n - 2 per piece and 2 more per hole: n - 2 + 2 (rings - pieces) over all.
  std::size_t pieces = 0;
  for (int sign : outline.signs) pieces += sign > 0 ? 1 : 0;
  const std::size_t holes = outline.rings.size() - pieces;
  EXPECT_EQ(triangles.size(), corner_count(outline) - 2 * pieces + 2 * holes);
}

Ring square(std::int64_t x, std::int64_t y, std::int64_t size, bool clockwise = false) {
  Ring ring{{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}};
  if (clockwise) std::swap(ring[1], ring[3]);
  return ring;
}

Ring comb(int teeth) {
  Ring ring{{0, 0, 0}};
  for (int k = 0; k < teeth; ++k) {
    ring.push_back({2 * k + 1, 0, 0});
    ring.push_back({2 * k + 1, 5, 0});
    ring.push_back({2 * k + 2, 5, 0});
    ring.push_back({2 * k + 2, 0, 0});
  }
  ring.push_back({2 * teeth + 1, 0, 0});
  ring.push_back({2 * teeth + 1, -1, 0});
  ring.push_back({0, -1, 0});
  return ring;
}

Ring star(int points) {
  // Integer corners on two radii, far enough apart to stay simple.
  Ring ring;
  for (int k = 0; k < 2 * points; ++k) {
    const double angle = 3.14159265358979 * k / points;
    const double radius = k % 2 == 0 ? 1000 : 300;
    ring.push_back({static_cast<std::int64_t>(radius * std::cos(angle)),
                    static_cast<std::int64_t>(radius * std::sin(angle)), 0});
  }
  return ring;
}

std::vector<Outline> outlines() {
  std::vector<Outline> all;
  all.push_back({"convex", {square(0, 0, 4)}, {1}});
  all.push_back({"L", {{{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}}, {1}});
  // The U from its inner corner, where the fan folds.
  all.push_back(
      {"U",
       {{{2, 1, 0}, {2, 3, 0}, {3, 3, 0}, {3, 0, 0}, {0, 0, 0}, {0, 3, 0}, {1, 3, 0}, {1, 1, 0}}},
       {1}});
  all.push_back({"comb", {comb(12)}, {1}});
  all.push_back({"star", {star(40)}, {1}});
  all.push_back({"collinear runs",
                 {{{0, 0, 0},
                   {1, 0, 0},
                   {2, 0, 0},
                   {3, 0, 0},
                   {3, 1, 0},
                   {3, 2, 0},
                   {2, 2, 0},
                   {1, 2, 0},
                   {0, 2, 0},
                   {0, 1, 0}}},
                 {1}});
  all.push_back({"plate with holes",
                 {square(0, 0, 10), square(1, 1, 2, true), square(5, 1, 2), square(1, 6, 3)},
                 {1, -1, -1, -1}});
  all.push_back(
      {"island in a hole", {square(0, 0, 12), square(2, 2, 8, true), square(4, 4, 4)}, {1, -1, 1}});
  all.push_back({"two pieces", {square(0, 0, 2), square(5, 0, 2, true)}, {1, 1}});
  all.push_back({"hole first", {square(3, 3, 2), square(0, 0, 8)}, {-1, 1}});
  Outline wall{
      "in XZ", {{{0, 0, 0}, {4, 0, 0}, {4, 0, 1}, {1, 0, 1}, {1, 0, 3}, {0, 0, 3}}}, {1}, {2, 0}};
  all.push_back(wall);
  return all;
}

TEST(Triangulate, FillsEachOutlineExactly) {
  for (const Outline& outline : outlines()) {
    SCOPED_TRACE(outline.name);
    TempFolder folder;
    folder.write("in.vtx", list_of(outline));
    const RunResult run = run_with_arguments(folder, {"--triangulate", "in.vtx", "out.inc"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::string scene = folder.read("out.inc");
    EXPECT_TRUE(scene.starts_with(kHeaderOutput + kSceneHeader));
    EXPECT_TRUE(scene.ends_with(kClosingBlock));
    expect_exact_filling(outline, scene);
  }
}

// The triangles' corners are the vertex texts the fan writes, and the rest
// of the scene is the fan's too: a convex outline of three corners gives the
// fan's one triangle, begun at another corner perhaps.
TEST(Triangulate, CornersAreTheFansVertexTexts) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "0 0 0\r\n4 0 0\r\n-.5 3 0\r\n");
  ASSERT_EQ(run_with_arguments(folder, {"in.vtx", "fan.inc"}).status, 0);
  ASSERT_EQ(
      run_with_arguments(folder, {"--triangulate", "--name", "Floor", "in.vtx", "fill.inc"}).status,
      0);
  const auto corner_lines = [](const std::string& scene) {
    std::multiset<std::string> found;
    for (const auto& texts : triangle_texts(scene)) found.insert(texts.begin(), texts.end());
    return found;
  };
  const std::string fan = folder.read("fan.inc");
  const std::string fill = folder.read("fill.inc");
  EXPECT_EQ(corner_lines(fill), corner_lines(fan));
  EXPECT_EQ(fill.size(), fan.size() + std::string("Floor").size() - std::string("Name").size());
  EXPECT_NE(fill.find("Declare Floor ="), std::string::npos);
}

TEST(Triangulate, WhatCannotBeFilledSaysWhy) {
  struct Case {
    const char* what;
    std::string vertices;
    int status;
    std::string errors;
  };
  const Case cases[] = {
      {"bow-tie", "0 0 0\r\n2 2 0\r\n2 0 0\r\n0 2 0\r\n", 0,
       "trivert: in.vtx:8: warning: the outline crosses itself: the edge of lines 8-9 crosses "
       "the edge of lines 10-11; new corners were made where edges cross, and the filling "
       "covers what the outline encloses an odd number of times\n"},
      {"a letter O for a zero", "0 0 0\r\n1 O 0\r\n1 1 0\r\n", 1,
       "trivert: in.vtx:9: Type mismatch\n"},
      {"too large", "0 0 0\r\n1 0 0\r\n1 1e999 0\r\n", 1, "trivert: in.vtx:10: Overflow\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.write("in.vtx", kHeaderInput + c.vertices);
    const RunResult run = run_with_arguments(folder, {"--triangulate", "in.vtx", "out.inc"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_TRUE(folder.read("out.inc").ends_with(kClosingBlock));
  }
}

// The texts the built program writes for the corners it made: every corner
// text of the scene that is no vertex text of the list.
std::set<std::string> made_corner_texts(const std::string& scene, const std::string& list) {
  std::set<std::string> made;
  for (const auto& texts : triangle_texts(scene)) {
    for (const std::string& text : texts) {
      std::istringstream values(text);
      std::string x, y, z;
      values >> x >> y >> z;
      if (list.find(x + " " + y + " " + z + "\r\n") == std::string::npos) made.insert(x + " " + y);
    }
  }
  return made;
}

// The shortest text of a double, as the lists write it (no plus sign).
std::string shortest_of(double value) {
  std::array<char, 32> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  std::string shortest(text.data(), written.ptr);
  if (const std::size_t plus = shortest.find("e+"); plus != std::string::npos) {
    shortest.erase(plus + 1, 1);
  }
  return shortest;
}

// A bow-tie's made corner is the double nearest to the exact crossing of
// its edges as written, in its shortest text: decimals by their decimal
// value, and huge or tiny coordinates without overflow, on the axis left
// out too. Each crossing's
// point is a rational whose nearest double is a correctly rounded quotient
// here.
TEST(Triangulate, TheCornerMadeAtACrossingIsTheNearestDoubleInItsShortestText) {
  const double most = std::numeric_limits<double>::max();
  struct Case {
    const char* what;
    std::string vertices;
    std::string made;
  };
  const Case cases[] = {
      {"through a third", "0 0 0\r\n1 1 0\r\n0 1 0\r\n1 -1 0\r\n",
       shortest_of(1.0 / 3) + " " + shortest_of(1.0 / 3)},
      // The decimals as written cross at 0.15, 0.05 exactly.
      {"decimals", "0 0 0\r\n.3 .1 0\r\n.1 .1 0\r\n.2 0 0\r\n", "0.15 0.05"},
      {"near 1e300", "0 0 0\r\n1e300 1e300 0\r\n0 1e300 0\r\n1e300 -1e300 0\r\n",
       shortest_of(1e300 / 3) + " " + shortest_of(1e300 / 3)},
      {"near 1e-300", "0 0 0\r\n1e-300 1e-300 0\r\n0 1e-300 0\r\n1e-300 -1e-300 0\r\n",
       shortest_of(1e-300 / 3) + " " + shortest_of(1e-300 / 3)},
      {"across the whole range",
       "-1.7976931348623157e308 -1.7976931348623157e308 0\r\n"
       "1.7976931348623157e308 1.7976931348623157e308 0\r\n"
       "-1.7976931348623157e308 1.7976931348623157e308 0\r\n"
       "1.7976931348623157e308 0 0\r\n",
       shortest_of(most / 3) + " " + shortest_of(most / 3)},
      // In the plane z = 15/16 x, crossing three quarters along the first
      // edge, whose depths span more than the largest double.
      {"tilted, across the whole range",
       "-1.2e308 -1.2e308 -1.125e308\r\n1.2e308 1.2e308 1.125e308\r\n"
       "1.2e308 -3e307 1.125e308\r\n0 1.5e308 0\r\n",
       shortest_of(1.2e308 / 2) + " " + shortest_of(1.2e308 / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string list = kHeaderInput + c.vertices;
    folder.write("in.vtx", list);
    const RunResult run = run_with_arguments(folder, {"--triangulate", "in.vtx", "out.inc"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("new corners were made"), std::string::npos) << run.errors;
    const std::string scene = folder.read("out.inc");
    EXPECT_EQ(made_corner_texts(scene, list), std::set<std::string>{c.made});
    EXPECT_EQ(scene.find("inf"), std::string::npos);
  }
}

// Two overlapping rings: a warning and a scene, never a hang.
TEST(Triangulate, OverlappingRingsEndWithAWarning) {
  TempFolder folder;
  Outline overlapping{"overlapping", {square(0, 0, 4), square(2, 2, 4)}, {1, 1}};
  folder.write("in.vtx", list_of(overlapping));
  const RunResult run =
      run_with_arguments(folder, {"--triangulate", "in.vtx", "out.inc"}, "timeout 20");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.errors.find(": warning: the outline crosses itself"), std::string::npos)
      << run.errors;
}

// Where the fan over the U folds, the filling has no triangle turning back.
TEST(Triangulate, ThePreviewOfAFilledConcaveOutlineFindsNothingFacingBack) {
  TempFolder folder;
  folder.write("in.vtx", list_of(outlines()[2]));
  ASSERT_EQ(run_with_arguments(folder, {"in.vtx", "fan.inc"}).status, 0);
  ASSERT_EQ(run_with_arguments(folder, {"--triangulate", "in.vtx", "fill.inc"}).status, 0);
  const RunResult fan = run_with_arguments(folder, {"--preview", "fan.inc"});
  const RunResult fill = run_with_arguments(folder, {"--preview", "fill.inc"});
  EXPECT_EQ(fan.output.find("opposite-facing triangles: 0\n"), std::string::npos) << fan.output;
  EXPECT_NE(fill.output.find("opposite-facing triangles: 0\n"), std::string::npos) << fill.output;
}

// The README's pair of pictures: the U of examples/ushape.vtx by the fan,
// which folds over the notch, and filled; both drawn again and compared.
TEST(Triangulate, TheUPicturesOfTheExamplesAreUpToDate) {
  TempFolder folder;
  folder.write("ushape.vtx", read_file(examples_folder() / "ushape.vtx"));
  ASSERT_EQ(run_with_arguments(folder, {"ushape.vtx", "ushape.inc"}).status, 0);
  ASSERT_EQ(run_with_arguments(folder, {"--triangulate", "ushape.vtx", "ushape-filled.inc"}).status,
            0);
  ASSERT_EQ(run_with_arguments(folder, {"--preview", "ushape.inc", "fan.svg"}).status, 0);
  ASSERT_EQ(run_with_arguments(folder, {"--preview", "ushape-filled.inc", "filled.svg"}).status, 0);
  EXPECT_EQ(folder.read("fan.svg"), read_file(examples_folder() / "ushape-fan.svg"));
  EXPECT_EQ(folder.read("filled.svg"), read_file(examples_folder() / "ushape-filled.svg"));
}

// A filling that runs out of memory says so and fails; the scene still ends
// as a scene.
TEST(Triangulate, MemoryRunningOutIsAFailureNotACrash) {
  TempFolder folder;
  std::string list = kHeaderInput;
  for (int k = 0; k < 20000; ++k) {
    const double angle = 6.283185307179586 * k / 20000;
    list += std::to_string(std::lround(1e6 * std::cos(angle))) + " " +
            std::to_string(std::lround(1e6 * std::sin(angle))) + " 0\r\n";
  }
  folder.write("in.vtx", list);
  for (const int after : {0, 2, 6}) {
    const RunResult run = run_with_arguments(folder, {"--triangulate", "in.vtx", "out.inc"},
                                             refusing_allocations(100000, after));
    EXPECT_EQ(run.status, 1) << after;
    EXPECT_EQ(run.errors, "trivert: Out of memory\n") << after;
  }
}

TEST(Triangulate, WithAnExtrusionIsAWrongUse) {
  TempFolder folder;
  folder.write("in.vtx", list_of(outlines()[0]));
  const RunResult run =
      run_with_arguments(folder, {"--triangulate", "--extrude", "1", "in.vtx", "out.inc"});
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(folder.exists("out.inc"));
}

}  // namespace
}  // namespace trivert::testing
