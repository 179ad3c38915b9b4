// Rings that touch (and, for comparison, rings that lie apart), against the
// built program: --triangulate fills them
// exactly and says nothing, even with --strict; --solid makes closed,
// outward solids that real mesh tools take (OpenSCAD's difference and union,
// PrusaSlicer's check and slicing, admesh); decimals are decided as
// written. Each filling and solid is judged by the independent check of
// filling/test_support_exact.h on the scene's corners, read as whole
// thousandths.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "filling/test_support_exact.h"
#include "program_runner.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

struct TouchingCase {
  const char* name;
  std::vector<Ring> rings;  // whole units
  std::int64_t area;        // of the even-odd region, in square units
  // Whether the region meets itself at a point, so that the solid meets
  // itself along a vertical edge (four faces on it), which OpenSCAD's
  // polyhedra cannot hold.
  bool meets_itself = false;
};

Ring rectangle(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Ring backwards(Ring ring) { return {ring.rbegin(), ring.rend()}; }

std::vector<Ring> block_of_rooms() {
  std::vector<Ring> rooms;
  for (std::int64_t i = 0; i < 5; ++i) {
    for (std::int64_t j = 0; j < 6; ++j) {
      Ring room = rectangle(3 * i, 3 * j, 3 * i + 3, 3 * j + 3);
      // Every other room backwards, starting where the one before did not.
      if ((i + j) % 2 == 1) room = {room[2], room[1], room[0], room[3]};
      rooms.push_back(room);
    }
  }
  return rooms;
}

const std::vector<TouchingCase> kCases = {
    {"a plate with holes that lie apart",
     {rectangle(0, 0, 10, 10), backwards(rectangle(1, 1, 3, 3)), rectangle(5, 5, 8, 8)},
     87},
    {"two rooms sharing a wall", {rectangle(0, 0, 4, 3), rectangle(4, 0, 7, 3)}, 21},
    {"a room against half a wall", {rectangle(0, 0, 6, 6), rectangle(6, 2, 8, 4)}, 40},
    {"two rooms touching at a corner", {rectangle(0, 0, 4, 4), rectangle(4, 4, 8, 8)}, 32, true},
    {"a hole touching its outline at a corner",
     {rectangle(0, 0, 10, 10), {{5, 0}, {7, 4}, {3, 4}}},
     92,
     true},
    {"a hole sharing a stretch of its outline",
     {rectangle(0, 0, 10, 10), backwards(rectangle(2, 0, 5, 3))},
     91},
    {"a hole given twice, so no hole",
     {rectangle(0, 0, 10, 10), rectangle(3, 3, 6, 6), backwards(rectangle(3, 3, 6, 6))},
     100},
    {"a ring inside a hole sharing two of its walls",
     {rectangle(0, 0, 10, 10), rectangle(3, 3, 6, 6), backwards(rectangle(4, 3, 6, 6))},
     97},
    {"a block of 30 rooms", block_of_rooms(), 270},
    {"rooms that each start where the one before closed",
     {rectangle(0, 0, 4, 3),
      {{0, 0}, {0, -3}, {4, -3}, {4, 0}},
      {{0, 0}, {-2, 0}, {-2, 3}, {0, 3}},
      rectangle(10, 0, 12, 3)},
     36},
};

std::string list_of(const std::vector<Ring>& rings) {
  std::string list = kHeaderInput;
  for (const Ring& ring : rings) {
    for (std::size_t k = 0; k <= ring.size(); ++k) {
      const Grid p = ring[k % ring.size()];
      list += std::to_string(p.x) + " " + std::to_string(p.y) + " 0\r\n";
    }
  }
  return list;
}

// A corner's coordinate text as whole thousandths (scene_layout.h).
std::int64_t thousandths_of(const std::string& text) {
  const std::optional<std::int64_t> value = thousandths(text);
  EXPECT_TRUE(value) << text;
  return value.value_or(0);
}

std::vector<SpaceTriangle> space_triangles(const std::string& scene) {
  std::vector<SpaceTriangle> triangles;
  for (const auto& texts : triangle_texts(scene)) {
    SpaceTriangle t{};
    for (std::size_t k = 0; k < 3; ++k) {
      std::istringstream values(texts[k]);
      std::string x, y, z;
      values >> x >> y >> z;
      t[k] = {thousandths_of(x), thousandths_of(y), thousandths_of(z)};
    }
    triangles.push_back(t);
  }
  return triangles;
}

std::vector<Ring> in_thousandths(std::vector<Ring> rings) {
  for (Ring& ring : rings) {
    for (Grid& p : ring) p = {1000 * p.x, 1000 * p.y};
  }
  return rings;
}

int first_turn(const std::vector<Ring>& rings) { return twice_area(rings.front()) > 0 ? 1 : -1; }

TEST(Touching, FilledExactlyWithTheirOwnCornersAndNoWarning) {
  for (const TouchingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("in.vtx", list_of(c.rings));
    const RunResult run =
        run_with_arguments(folder, {"--strict", "--triangulate", "in.vtx", "out.inc"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    std::vector<GridTriangle> triangles;
    Int128 twice = 0;
    for (const SpaceTriangle& t : space_triangles(folder.read("out.inc"))) {
      triangles.push_back({Grid{t[0].x, t[0].y}, Grid{t[1].x, t[1].y}, Grid{t[2].x, t[2].y}});
      twice += twice_area({triangles.back().begin(), triangles.back().end()});
    }
    EXPECT_EQ(filling_problem(in_thousandths(c.rings), triangles, first_turn(c.rings)), "");
    EXPECT_EQ(twice * first_turn(c.rings), Int128{2} * c.area * 1000000);
  }
}

TEST(Touching, SolidsAreClosedAndOutwardWithWallsOnTheBoundaryOnly) {
  for (const TouchingCase& c : kCases) {
    for (const char* offset : {"2", "-2"}) {
      SCOPED_TRACE(std::string(c.name) + ", offset " + offset);
      TempFolder folder;
      folder.write("in.vtx", list_of(c.rings));
      const RunResult run = run_with_arguments(
          folder, {"--strict", "--extrude", offset, "--solid", "in.vtx", "out.inc"});
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.errors, "");
      const Int128 six_volume = Int128{6} * c.area * 1000000 * 2000;
      EXPECT_EQ(solid_problem(space_triangles(folder.read("out.inc")), six_volume), "");
    }
  }
}

// A bow-tie crosses itself at (1, 1): a corner is made there, on the caps
// and the walls alike, and the solid of its two lobes is closed.
TEST(Touching, ACrossingMakesACornerAndAClosedSolid) {
  TempFolder folder;
  folder.write("in.vtx", list_of({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}));
  const RunResult run =
      run_with_arguments(folder, {"--extrude", "2", "--solid", "in.vtx", "out.inc"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.errors.find("new corners were made where edges cross"), std::string::npos)
      << run.errors;
  const std::vector<SpaceTriangle> triangles = space_triangles(folder.read("out.inc"));
  EXPECT_EQ(solid_problem(triangles, Int128{6} * 2 * 1000000 * 2000), "");
  bool made = false;
  for (const SpaceTriangle& t : triangles) {
    for (const Space& p : t) made |= p.x == 1000 && p.y == 1000;
  }
  EXPECT_TRUE(made);
}

// Crossings of coordinates near the ends of the double range are found and
// split without overflow: the made corner is a finite number inside the
// outline's box.
TEST(Touching, CrossingsAtTheEndsOfTheRangeOverflowNothing) {
  for (const char* scale : {"e307", "e-307", "e-320"}) {
    SCOPED_TRACE(scale);
    TempFolder folder;
    const std::string s = scale;
    folder.write("in.vtx", kHeaderInput + "-1.7" + s + " -1.7" + s + " 0\r\n1.7" + s + " 1.7" + s +
                               " 0\r\n1.7" + s + " -1.7" + s + " 0\r\n-1.7" + s + " 1.6" + s +
                               " 0\r\n");
    const RunResult run =
        run_with_arguments(folder, {"--triangulate", "--format", "obj", "in.vtx", "out.obj"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("new corners were made"), std::string::npos) << run.errors;
    const std::string obj = folder.read("out.obj");
    EXPECT_EQ(obj.find("inf"), std::string::npos) << obj;
    EXPECT_EQ(obj.find("nan"), std::string::npos) << obj;
    std::istringstream lines(obj);
    int vertices = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("v ", 0) != 0) continue;
      ++vertices;
      char* end = nullptr;
      const double x = std::strtod(line.c_str() + 2, &end);
      const double y = std::strtod(end, nullptr);
      const double bound = std::strtod(("1.7" + s).c_str(), nullptr);
      EXPECT_TRUE(std::fabs(x) <= bound && std::fabs(y) <= bound) << line;
    }
    EXPECT_EQ(vertices, 5);
  }
}

// OpenSCAD takes each solid into CSG (but one that meets itself along an
// edge): a cube cut out of it, and its union with a copy moved half across;
// PrusaSlicer finds it manifold and slices it; admesh finds nothing to mend.
TEST(Touching, MeshToolsTakeTheSolids) {
  for (const TouchingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("in.vtx", list_of(c.rings));
    ASSERT_EQ(run_with_arguments(
                  folder, {"--extrude", "2", "--solid", "--format", "stl", "in.vtx", "solid.stl"})
                  .status,
              0);
    folder.write("cut.scad",
                 "difference() { import(\"solid.stl\"); translate([1, 1, 1]) cube(1); }\n");
    folder.write("union.scad",
                 "union() { import(\"solid.stl\"); translate([1.5, 0.5, 1]) "
                 "import(\"solid.stl\"); }\n");
    for (const char* scad : {"cut", "union"}) {
      if (c.meets_itself) break;
      const std::string log = tool_output(
          folder, std::string("timeout 60 openscad -o ") + scad + ".stl " + scad + ".scad");
      EXPECT_EQ(log.find("(failed)"), std::string::npos) << log;
      EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
      EXPECT_TRUE(folder.exists(std::string(scad) + ".stl")) << log;
    }
    const std::string info = tool_output(folder, "timeout 60 prusa-slicer --info solid.stl");
    EXPECT_NE(info.find("manifold = yes"), std::string::npos) << info;
    const std::string sliced = tool_output(
        folder, "timeout 120 prusa-slicer --export-gcode solid.stl --output solid.gcode");
    EXPECT_EQ(sliced.find("(failed)"), std::string::npos) << sliced;
    EXPECT_TRUE(folder.exists("solid.gcode")) << sliced;
    const std::string mended = tool_output(folder, "timeout 60 admesh solid.stl");
    for (const char* line : {"Edges fixed           :     0", "Facets reversed       :     0",
                             "Backwards edges       :     0", "Facets added          :     0"}) {
      EXPECT_NE(mended.find(line), std::string::npos) << line << "\n" << mended;
    }
  }
}

// Outlines of random corners rounded to two places: every decision is taken
// on the decimals as written, so no triangle is flat as written, and the
// filling is exact in hundredths.
TEST(Touching, DecimalsAreDecidedAsWritten) {
  std::mt19937 random(37);
  std::uniform_int_distribution<std::int64_t> coordinate(-200, 200);
  // First the outline whose first three corners lie on one line as written
  // but not as doubles.
  std::vector<Ring> rings = {{{130, -190}, {40, -100}, {-90, 30}, {150, 60}}};
  while (rings.size() < 60) {
    // Four to seven corners around the origin, in angular order: simple.
    Ring ring;
    for (std::size_t k = 0; k < 4 + rings.size() % 4; ++k) {
      ring.push_back({coordinate(random), coordinate(random)});
    }
    std::sort(ring.begin(), ring.end(), [](Grid a, Grid b) {
      const bool a_low = a.y < 0 || (a.y == 0 && a.x < 0);
      const bool b_low = b.y < 0 || (b.y == 0 && b.x < 0);
      if (a_low != b_low) return b_low;
      return turn({0, 0}, a, b) > 0;
    });
    bool simple = true;
    for (std::size_t k = 0; k < ring.size() && simple; ++k) {
      simple = turn({0, 0}, ring[k], ring[(k + 1) % ring.size()]) > 0;
    }
    if (simple) rings.push_back(ring);
  }
  for (const Ring& ring : rings) {
    std::string list = kHeaderInput;
    const auto text = [](std::int64_t hundredths) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", hundredths < 0 ? "-" : "",
                    static_cast<long long>(std::llabs(hundredths) / 100),
                    static_cast<long long>(std::llabs(hundredths) % 100));
      return std::string(buffer);
    };
    for (const Grid p : ring) list += text(p.x) + " " + text(p.y) + " 0\r\n";
    TempFolder folder;
    folder.write("in.vtx", list);
    ASSERT_EQ(run_with_arguments(folder, {"--triangulate", "in.vtx", "out.inc"}).status, 0);
    std::vector<GridTriangle> triangles;
    for (const SpaceTriangle& t : space_triangles(folder.read("out.inc"))) {
      // Thousandths to hundredths: exact, the texts have two places.
      triangles.push_back({Grid{t[0].x / 10, t[0].y / 10}, Grid{t[1].x / 10, t[1].y / 10},
                           Grid{t[2].x / 10, t[2].y / 10}});
    }
    EXPECT_EQ(filling_problem({ring}, triangles, first_turn({ring})), "") << list;
  }
}

// The README's pictures of examples/tworooms.vtx: the fan, the filling and
// the solid, each drawn again and compared.
TEST(Touching, TheTwoRoomsPicturesOfTheExamplesAreTrue) {
  struct Picture {
    std::vector<std::string> options;
    const char* scene;
  };
  const Picture pictures[] = {{{}, "tworooms-fan.inc"},
                              {{"--triangulate"}, "tworooms-filled.inc"},
                              {{"--extrude", "3", "--solid"}, "tworooms-solid.inc"}};
  for (const Picture& picture : pictures) {
    SCOPED_TRACE(picture.scene);
    TempFolder folder;
    folder.write("tworooms.vtx", read_file(examples_folder() / "tworooms.vtx"));
    std::vector<std::string> arguments = picture.options;
    arguments.insert(arguments.end(), {"tworooms.vtx", picture.scene});
    ASSERT_EQ(run_with_arguments(folder, arguments).status, 0);
    ASSERT_EQ(run_with_arguments(folder, {"--preview", picture.scene}).status, 0);
    const std::string svg = std::filesystem::path(picture.scene).replace_extension(".svg");
    EXPECT_EQ(folder.read(svg), read_file(examples_folder() / svg))
        << "in examples/: trivert OPTIONS tworooms.vtx " << picture.scene << ", then trivert "
        << "--preview " << picture.scene;
  }
}

}  // namespace
}  // namespace trivert::testing
