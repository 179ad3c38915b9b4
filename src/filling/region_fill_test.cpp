#include "filling/region_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "filling/test_support_exact.h"
#include "filling/test_support_nearest.h"

namespace trivert {
namespace {

// Outlines are drawn on integers, so that areas and turns can be judged
// exactly in the test, whatever the filling makes of the doubles.
using testing::Grid;
using testing::GridTriangle;
using testing::Ring;
using testing::turn;
using testing::twice_area;

// An outline and what it encloses: each ring with its depth of nesting as
// drawn (0 an outline, 1 a hole, 2 an island, ...).
struct Outline {
  std::string name;
  std::vector<Ring> rings;
  std::vector<int> depths;
};

// The outline of a set of unit cells ('#'), the first row on top: each
// cell's open sides walked counterclockwise around the cell, then chained.
// Cells touching only at a corner are not allowed (one corner would start
// two sides). Pieces come out counterclockwise, holes clockwise.
Outline from_cells(std::string name, const std::vector<std::string>& rows) {
  const auto height = static_cast<std::int64_t>(rows.size());
  const auto filled = [&](std::int64_t x, std::int64_t y) {
    if (y < 0 || y >= height || x < 0) return false;
    const std::string& row = rows[static_cast<std::size_t>(height - 1 - y)];
    return x < static_cast<std::int64_t>(row.size()) && row[static_cast<std::size_t>(x)] == '#';
  };
  std::map<Grid, Grid> sides;
  const auto side = [&](Grid from, Grid to) {
    EXPECT_TRUE(sides.emplace(from, to).second) << name << ": cells touch at a corner";
  };
  for (std::int64_t y = 0; y < height; ++y) {
    for (std::int64_t x = 0; x < 200; ++x) {
      if (!filled(x, y)) continue;
      if (!filled(x, y - 1)) side({x, y}, {x + 1, y});
      if (!filled(x + 1, y)) side({x + 1, y}, {x + 1, y + 1});
      if (!filled(x, y + 1)) side({x + 1, y + 1}, {x, y + 1});
      if (!filled(x - 1, y)) side({x, y + 1}, {x, y});
    }
  }
  Outline outline{std::move(name), {}, {}};
  while (!sides.empty()) {
    Ring ring;
    Grid at = sides.begin()->first;
    while (sides.count(at) != 0) {
      ring.push_back(at);
      const Grid next = sides[at];
      sides.erase(at);
      at = next;
    }
    outline.depths.push_back(twice_area(ring) > 0 ? 0 : 1);
    outline.rings.push_back(std::move(ring));
  }
  return outline;
}

// A path of unit steps drawn as cells two apart with their links, so that
// neighbouring stretches of the path are kept apart by a wall.
Outline from_path(std::string name, const std::vector<Grid>& path) {
  std::int64_t width = 0, height = 0;
  for (const Grid p : path) {
    width = std::max(width, 2 * p.x + 1);
    height = std::max(height, 2 * p.y + 1);
  }
  std::vector<std::string> rows(static_cast<std::size_t>(height),
                                std::string(static_cast<std::size_t>(width), '.'));
  const auto mark = [&](std::int64_t x, std::int64_t y) {
    rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)] = '#';
  };
  for (std::size_t i = 0; i < path.size(); ++i) {
    mark(2 * path[i].x, 2 * path[i].y);
    if (i > 0) mark(path[i].x + path[i - 1].x, path[i].y + path[i - 1].y);
  }
  return from_cells(std::move(name), rows);
}

std::vector<Grid> hilbert_path(int order) {
  const std::int64_t side = std::int64_t{1} << order;
  std::vector<Grid> path;
  for (std::int64_t d = 0; d < side * side; ++d) {
    std::int64_t x = 0, y = 0, t = d;
    for (std::int64_t s = 1; s < side; s *= 2) {
      const std::int64_t rx = 1 & (t / 2);
      const std::int64_t ry = 1 & (t ^ rx);
      if (ry == 0) {
        if (rx == 1) {
          x = s - 1 - x;
          y = s - 1 - y;
        }
        std::swap(x, y);
      }
      x += s * rx;
      y += s * ry;
      t /= 4;
    }
    path.push_back({x, y});
  }
  return path;
}

std::vector<Grid> spiral_path(std::int64_t turns) {
  std::vector<Grid> path{{turns, turns}};
  const Grid steps[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (std::int64_t length = 1; length <= 2 * turns; ++length) {
    for (int k = 0; k < 2; ++k) {
      const Grid step = steps[(2 * (length - 1) + k) % 4];
      for (std::int64_t i = 0; i < length; ++i) {
        path.push_back({path.back().x + step.x, path.back().y + step.y});
      }
    }
  }
  return path;
}

Ring square(std::int64_t x0, std::int64_t y0, std::int64_t size) {
  return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

Ring reversed(Ring ring) {
  std::reverse(ring.begin(), ring.end());
  return ring;
}

// Teeth of width 1, 2 apart, rising from a base of height 1.
Ring comb(std::int64_t teeth) {
  Ring ring{{0, 0}, {2 * teeth - 1, 0}};
  for (std::int64_t i = teeth - 1; i >= 0; --i) {
    ring.push_back({2 * i + 1, 5});
    ring.push_back({2 * i, 5});
    if (i > 0) {
      ring.push_back({2 * i, 1});
      ring.push_back({2 * i - 1, 1});
    }
  }
  return ring;
}

Ring turned_quarter(Ring ring) {
  for (Grid& p : ring) p = {-p.y, p.x};
  return ring;
}

Ring star(int points, double outer, double inner) {
  Ring ring;
  for (int i = 0; i < 2 * points; ++i) {
    const double radius = i % 2 == 0 ? outer : inner;
    const double angle = 3.141592653589793 * i / points;
    ring.push_back(
        {std::llround(radius * std::cos(angle)), std::llround(radius * std::sin(angle))});
  }
  return ring;
}

// Every side of a ring cut into `parts` by corners on the straight side.
Ring with_runs(const Ring& ring, std::int64_t parts) {
  Ring cut;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Grid a = ring[i];
    const Grid b = ring[(i + 1) % ring.size()];
    for (std::int64_t k = 0; k < parts; ++k) {
      cut.push_back({a.x + (b.x - a.x) * k / parts, a.y + (b.y - a.y) * k / parts});
    }
  }
  return cut;
}

Outline plate_with_holes(std::int64_t per_side) {
  Outline plate{"plate with holes", {square(0, 0, 10 * per_side)}, {0}};
  for (std::int64_t i = 0; i < per_side; ++i) {
    for (std::int64_t j = 0; j < per_side; ++j) {
      // Squares and diamonds, either way round, so no hole looks like the last.
      Ring hole = (i + j) % 2 == 0 ? square(10 * i + 2, 10 * j + 3, 5)
                                   : Ring{{10 * i + 5, 10 * j + 1},
                                          {10 * i + 9, 10 * j + 5},
                                          {10 * i + 5, 10 * j + 9},
                                          {10 * i + 1, 10 * j + 5}};
      if (i % 3 == 0) hole = reversed(hole);
      plate.rings.push_back(std::move(hole));
      plate.depths.push_back(1);
    }
  }
  return plate;
}

// Nearly straight: a bottom that rises by 1 over steps of 2^40, bending
// inwards at every corner, under a top that bends outwards as slightly.
Ring nearly_straight() {
  constexpr std::int64_t kStep = std::int64_t{1} << 40;
  Ring ring;
  for (std::int64_t k = 0; k <= 12; ++k) ring.push_back({k * kStep, k * (12 - k)});
  for (std::int64_t k = 12; k >= 0; --k) ring.push_back({k * kStep, 1000 + k * (12 - k)});
  return ring;
}

std::vector<Outline> outlines() {
  std::vector<Outline> all = {
      {"convex", {{{2, 0}, {4, 0}, {6, 2}, {6, 4}, {4, 6}, {2, 6}, {0, 4}, {0, 2}}}, {0}},
      {"triangle", {{{0, 0}, {5, 1}, {2, 7}}}, {0}},
      {"L", {{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}}, {0}},
      {"U", {{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}, {0}},
      {"comb", {comb(40)}, {0}},
      {"comb on its side", {turned_quarter(comb(40))}, {0}},
      {"comb upside down", {turned_quarter(turned_quarter(comb(40)))}, {0}},
      {"star of 1000 points", {star(1000, 1e7, 4e6)}, {0}},
      {"collinear runs on every side", {with_runs({{0, 0}, {60, 0}, {20, 30}}, 6)}, {0}},
      {"square with runs and a hole with runs",
       {with_runs(square(0, 0, 120), 5), with_runs(reversed(square(30, 30, 60)), 4)},
       {0, 1}},
      {"nearly straight", {nearly_straight()}, {0}},
      {"islands in holes, and a piece beside",
       {square(0, 0, 100), square(10, 10, 80), reversed(square(20, 20, 60)), square(30, 30, 40),
        square(200, 0, 50), square(45, 45, 10)},
       {0, 1, 2, 3, 0, 4}},
      {"holes given before their outline",
       {reversed(square(2, 2, 2)), square(6, 2, 2), square(0, 0, 10)},
       {1, 1, 0}},
      plate_with_holes(12),
      from_path("Hilbert curve", hilbert_path(4)),
      from_path("spiral", spiral_path(6)),
      from_cells("O", {".####.", "##..##", "#....#", "#....#", "##..##", ".####."}),
      from_cells("A", {"..##..", ".####.", "##..##", "######", "##..##", "##..##"}),
      from_cells("B", {"#####.", "##..##", "#####.", "##..##", "##..##", "#####."}),
      from_cells("8", {".####.", "##..##", ".####.", "##..##", "##..##", ".####."}),
  };
  return all;
}

// How the outline is handed over: scaled by a power of two, in which plane,
// which rings reversed or repeated corners.
struct Variant {
  const char* name;
  int scale = 0;
  bool xz = false;
  bool reverse_odd_rings = false;
  bool rings_backwards = false;
  bool repeat_corners = false;
  bool close_last = true;
  bool mirrored = false;
};

const std::vector<Variant> kVariants = {
    {"as drawn"},
    {"near 1e-30", -100},
    {"near 1e30", 100},
    {"subnormal steps", -1040},
    {"near the largest double", 940},
    {"in XZ", 0, true},
    {"other turns, other order", 0, false, true, true},
    {"repeated corners, last ring open", 0, false, false, false, true, false},
    {"mirrored", 0, false, false, false, false, true, true},
};

struct Handed {
  std::vector<Grid> vertices;  // by place in the input
  std::vector<Ring> rings;     // as handed over
  std::vector<bool> holes;     // which of them are holes
  PlaneRings plane;
};

Handed hand_over(const Outline& outline, const Variant& variant) {
  Handed handed;
  handed.rings = outline.rings;
  if (variant.mirrored) {
    for (Ring& ring : handed.rings) {
      for (Grid& p : ring) p.x = -p.x;
    }
  }
  for (const int depth : outline.depths) handed.holes.push_back(depth % 2 == 1);
  for (std::size_t i = 1; i < handed.rings.size(); i += 2) {
    if (variant.reverse_odd_rings) handed.rings[i] = reversed(handed.rings[i]);
  }
  if (variant.rings_backwards) {
    std::reverse(handed.rings.begin(), handed.rings.end());
    std::reverse(handed.holes.begin(), handed.holes.end());
  }
  // A ring that starts where the one before closed would lose its first
  // corner (it equals the vertex before): start it one corner on.
  for (std::size_t r = 1; r < handed.rings.size(); ++r) {
    Ring& ring = handed.rings[r];
    if (ring.front() == handed.rings[r - 1].front()) {
      std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    }
  }
  RingCollector collector;
  const auto add = [&](Grid p) {
    const double a = std::ldexp(static_cast<double>(p.x), variant.scale);
    const double b = std::ldexp(static_cast<double>(p.y), variant.scale);
    const std::uint64_t record = handed.vertices.size() + 8;
    handed.vertices.push_back(p);
    if (variant.xz) {
      collector.add(a, 7, b, record);
    } else {
      collector.add(a, b, 3, record);
    }
  };
  for (std::size_t r = 0; r < handed.rings.size(); ++r) {
    for (const Grid p : handed.rings[r]) {
      add(p);
      if (variant.repeat_corners) add(p);
    }
    if (variant.close_last || r + 1 < handed.rings.size()) add(handed.rings[r].front());
  }
  handed.plane = collector.finish();
  return handed;
}

// The filling's triangles as points, none of them a made corner.
std::vector<GridTriangle> triangles_of(const RegionFill& fill, const Handed& handed) {
  std::vector<GridTriangle> triangles;
  for (const auto& t : fill.triangles) {
    triangles.push_back(
        {handed.vertices.at(t[0]), handed.vertices.at(t[1]), handed.vertices.at(t[2])});
  }
  return triangles;
}

int first_turn(const Handed& handed) {
  for (const Ring& ring : handed.rings) {
    if (twice_area(ring) != 0) return twice_area(ring) > 0 ? 1 : -1;
  }
  return 1;
}

// Judged by the independent statement of test_support_exact.h, and for
// rings that lie apart by the count: n - 2 per piece, 2 more per hole.
void expect_exact_fill(const Outline& outline, const Variant& variant) {
  const Handed handed = hand_over(outline, variant);
  const RegionFill fill = fill_region(handed.plane);
  const std::string what = outline.name + ", " + variant.name;
  EXPECT_FALSE(fill.crossing) << what;
  EXPECT_TRUE(fill.made.empty()) << what;
  EXPECT_EQ(testing::filling_problem(handed.rings, triangles_of(fill, handed), first_turn(handed)),
            "")
      << what;
  std::size_t expected = 0;
  for (std::size_t r = 0; r < handed.rings.size(); ++r) {
    expected += handed.rings[r].size();
    expected = handed.holes[r] ? expected + 2 : expected - 2;
  }
  EXPECT_EQ(fill.triangles.size(), expected) << what;
}

TEST(FillRegion, FillsEveryOutlineExactlyInEveryForm) {
  for (const Outline& outline : outlines()) {
    for (const Variant& variant : kVariants) expect_exact_fill(outline, variant);
  }
}

// A block of rooms, each a square of `size` sharing its walls with its
// neighbours, every other one drawn the other way round.
std::vector<Ring> block_of_rooms(std::int64_t across, std::int64_t up, std::int64_t size) {
  std::vector<Ring> rooms;
  for (std::int64_t i = 0; i < across; ++i) {
    for (std::int64_t j = 0; j < up; ++j) {
      Ring room = square(size * i, size * j, size);
      if ((i + j) % 2 == 1) room = reversed(room);
      rooms.push_back(std::move(room));
    }
  }
  return rooms;
}

// Rings that touch, each with its region: corners at one point, corners on
// other edges, stretches run twice or more, in either direction.
std::vector<Outline> touching_outlines() {
  const auto apart = [](std::string name, std::vector<Ring> rings) {
    return Outline{std::move(name), std::move(rings), {}};
  };
  return {
      apart("two rooms sharing a wall", {square(0, 0, 4), square(4, 0, 4)}),
      apart("two rooms sharing a wall, one drawn backwards",
            {square(0, 0, 4), reversed(square(4, 0, 4))}),
      apart("a T-junction: a room against half a wall",
            {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, square(6, 2, 2)}),
      apart("rooms of unequal walls", {{{0, 0}, {4, 0}, {4, 10}, {0, 10}},
                                       square(4, 3, 3),
                                       {{{7, 6}, {7, 9}, {4, 9}, {4, 6}}},
                                       {{{7, 0}, {9, 0}, {9, 10}, {7, 10}}}}),
      apart("two rooms touching at a corner", {square(0, 0, 4), square(4, 4, 4)}),
      apart("a chain of rooms touching at corners",
            {square(0, 0, 2), square(2, 2, 2), square(4, 4, 2), square(6, 2, 2), square(8, 0, 2)}),
      apart("a hole touching its outline at a corner",
            {square(0, 0, 10), {{{5, 0}, {7, 4}, {3, 4}}}}),
      apart("a hole touching its outline at a corner of both",
            {square(0, 0, 10), reversed(square(0, 0, 3))}),
      apart("a hole sharing a stretch of the outline", {square(0, 0, 10), square(2, 0, 3)}),
      apart("a hole sharing a stretch, drawn the same way",
            {square(0, 0, 10), reversed(square(2, 0, 3))}),
      apart("two holes touching at a corner inside", {square(0, 0, 12),
                                                      {{{6, 2}, {8, 4}, {6, 6}, {4, 4}}},
                                                      {{{6, 6}, {8, 8}, {6, 10}, {4, 8}}}}),
      apart("a ring through one point twice",
            {{{0, 0}, {4, 0}, {4, 4}, {8, 4}, {8, 8}, {4, 8}, {4, 4}, {0, 4}}}),
      apart("a spike out and back", {{{0, 0}, {6, 0}, {6, 3}, {9, 3}, {6, 3}, {6, 6}, {0, 6}}}),
      apart("a spike into the region", {{{0, 0}, {6, 0}, {6, 3}, {3, 3}, {6, 3}, {6, 6}, {0, 6}}}),
      apart("equal rings", {square(0, 0, 5), square(0, 0, 5), square(10, 0, 2)}),
      apart("equal rings, one backwards", {square(0, 0, 5), reversed(square(0, 0, 5))}),
      apart("a hole given twice", {square(0, 0, 10), square(3, 3, 3), reversed(square(3, 3, 3))}),
      apart("a hole given three times",
            {square(0, 0, 10), square(3, 3, 3), square(3, 3, 3), square(3, 3, 3)}),
      apart("a stretch run three times",
            {square(0, 0, 4), square(4, 0, 4), {{{4, 1}, {6, 1}, {6, 3}, {4, 3}}}}),
      apart("a room inside a room sharing a corner and two walls",
            {square(0, 0, 10), square(0, 0, 4), square(0, 0, 2)}),
      apart("corners on straight runs of the neighbour",
            {with_runs(square(0, 0, 12), 3), with_runs(square(12, 0, 12), 4)}),
      apart("a block of 30 rooms", block_of_rooms(5, 6, 3)),
      apart("a ring across a shared wall, crossing no boundary",
            {square(0, 0, 4), square(4, 0, 4), {{{2, 1}, {6, 1}, {6, 3}, {2, 3}}}}),
      apart("a ring of collinear corners beside a room",
            {{{0, 0}, {1, 1}, {3, 3}}, square(10, 10, 2)}),
      apart("a ring folding back on itself", {{{0, 0}, {6, 0}, {6, 6}, {6, 3}, {0, 6}}}),
  };
}

const std::vector<Variant> kTouchingVariants = {
    {"as drawn"},
    {"reversed", 0, false, true, true},
    {"mirrored", 0, false, false, false, false, true, true},
    {"in XZ", 0, true},
    {"near 1e-30", -100},
    {"near 1e30", 100},
};

TEST(FillRegion, FillsTouchingRingsExactlyWithTheirOwnCorners) {
  for (Outline outline : touching_outlines()) {
    outline.depths.assign(outline.rings.size(), 0);
    for (const Variant& variant : kTouchingVariants) {
      const Handed handed = hand_over(outline, variant);
      const RegionFill fill = fill_region(handed.plane);
      const std::string what = outline.name + ", " + variant.name;
      EXPECT_FALSE(fill.crossing) << what;
      EXPECT_TRUE(fill.made.empty()) << what;
      EXPECT_EQ(
          testing::filling_problem(handed.rings, triangles_of(fill, handed), first_turn(handed)),
          "")
          << what;
    }
  }
}

// Whether two closed segments share a point (integers, exact).
bool segments_meet(Grid a, Grid b, Grid c, Grid d) {
  const auto within = [](Grid p, Grid q, Grid r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  const int d1 = turn(a, b, c), d2 = turn(a, b, d), d3 = turn(c, d, a), d4 = turn(c, d, b);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && within(a, b, c)) || (d2 == 0 && within(a, b, d)) ||
         (d3 == 0 && within(c, d, a)) || (d4 == 0 && within(c, d, b));
}

Ring digitised_figure_eight(int steps) {
  Ring ring;
  for (int i = 0; i < steps; ++i) {
    const double t = 2 * 3.141592653589793 * (i + 0.3) / steps;
    ring.push_back(
        {std::llround(1000 * std::sin(t)), std::llround(600 * std::sin(t) * std::cos(t))});
  }
  return ring;
}

// Whether `made` is, on both axes, the double nearest to the exact point
// where two of the ring edges cross, the rings scaled by 2^scale.
bool made_at_a_crossing(PlanePoint made, const std::vector<Ring>& rings, int scale) {
  using testing::Int128;
  std::vector<std::pair<Grid, Grid>> edges;
  for (const Ring& ring : rings) {
    for (std::size_t k = 0; k < ring.size(); ++k)
      edges.emplace_back(ring[k], ring[(k + 1) % ring.size()]);
  }
  const auto cross = [](Grid o, Grid p, Grid q) {
    return Int128{p.x - o.x} * (q.y - o.y) - Int128{p.y - o.y} * (q.x - o.x);
  };
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const auto [a, b] = edges[i];
      const auto [c, d] = edges[j];
      Int128 from_a = cross(c, d, a), from_b = cross(c, d, b);
      if (turn(c, d, a) * turn(c, d, b) >= 0 || turn(a, b, c) * turn(a, b, d) >= 0) continue;
      // a + (b - a) from_a / (from_a - from_b)
      const Int128 weight = from_a - from_b;
      const Int128 x = Int128{b.x} * from_a - Int128{a.x} * from_b;
      const Int128 y = Int128{b.y} * from_a - Int128{a.y} * from_b;
      const Int128 sign = weight < 0 ? -1 : 1;
      if (testing::nearest_double(sign * x, sign * weight, scale) == made.x &&
          testing::nearest_double(sign * y, sign * weight, scale) == made.y) {
        return true;
      }
    }
  }
  return false;
}

// Rings that cross: the crossing is named by two edges that really meet,
// each made corner is the nearest double to where two ring edges cross,
// and the filling with its made corners covers the arrangement's even-odd
// region, each triangle turning as the first ring; in every range of
// doubles.
TEST(FillRegion, FillsCrossingRingsWithCornersMadeAtTheCrossings) {
  struct CrossingCase {
    const char* name;
    std::vector<Ring> rings;
  };
  const std::vector<CrossingCase> cases = {
      {"bow-tie", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}},
      {"two overlapping squares", {square(0, 0, 4), square(2, 2, 4)}},
      {"two overlapping squares, one backwards", {square(0, 0, 4), reversed(square(1, 1, 5))}},
      {"pentagram", {{{0, 100}, {59, -81}, {-95, 31}, {95, 31}, {-59, -81}}}},
      {"digitised figure eight", {digitised_figure_eight(63)}},
      {"a comb whose teeth cross", {comb(30), {{1, 3}, {70, 3}, {70, 4}, {1, 4}}}},
      {"a crossing beside a shared wall",
       {square(0, 0, 4), square(4, 0, 4), {{{2, 1}, {6, 5}, {6, 3}, {2, 3}}}}},
  };
  for (const CrossingCase& c : cases) {
    for (const std::size_t v : {0, 1, 2, 3, 4, 7}) {
      const Variant& variant = kVariants[v];
      Outline outline{c.name, c.rings, std::vector<int>(c.rings.size(), 0)};
      const Handed handed = hand_over(outline, variant);
      const RegionFill fill = fill_region(handed.plane);
      const std::string what = std::string(c.name) + ", " + variant.name;
      ASSERT_TRUE(fill.crossing) << what;
      EXPECT_FALSE(fill.unsplit) << what;
      EXPECT_FALSE(fill.made.empty()) << what;
      const auto corner = [&](std::uint64_t record) { return handed.vertices.at(record - 8); };
      const Grid a = corner(fill.crossing->first[0]), b = corner(fill.crossing->first[1]);
      const Grid p = corner(fill.crossing->second[0]), q = corner(fill.crossing->second[1]);
      EXPECT_TRUE(segments_meet(a, b, p, q)) << what;
      for (const MadeCorner& made : fill.made) {
        EXPECT_TRUE(made_at_a_crossing(made.point, handed.rings, variant.scale))
            << what << ": " << made.point.x << " " << made.point.y;
      }
      const auto point = [&](std::uint32_t place) {
        if (place < handed.plane.vertex_count) {
          const Grid g = handed.vertices.at(place);
          return testing::Real{static_cast<double>(g.x), static_cast<double>(g.y)};
        }
        const PlanePoint m = fill.made.at(place - handed.plane.vertex_count).point;
        return testing::Real{std::ldexp(m.x, -variant.scale), std::ldexp(m.y, -variant.scale)};
      };
      std::vector<testing::RealTriangle> triangles;
      const int way = first_turn(handed);
      for (const auto& t : fill.triangles) {
        triangles.push_back({point(t[0]), point(t[1]), point(t[2])});
        const auto& [u, v, w] = triangles.back();
        const double twice = (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
        EXPECT_GT(twice * way, 0) << what;
      }
      std::vector<std::vector<testing::Real>> rings;
      for (const Ring& ring : handed.rings) {
        rings.emplace_back();
        for (const Grid g : ring) {
          rings.back().push_back({static_cast<double>(g.x), static_cast<double>(g.y)});
        }
      }
      EXPECT_EQ(testing::sampled_cover_problem(rings, triangles, 120, 1e-6), "") << what;
    }
  }
}

// A made corner's value on the axis left out lies along its edge, however
// large: here a bow-tie in the plane z = 15/16 x, crossing three quarters of
// the way along its first edge, where the depths' span exceeds the largest
// double.
TEST(FillRegion, AMadeCornersDepthLiesAlongItsEdgeAtAnySize) {
  for (const double scale : {1.0, 0x1.8p1023}) {
    RingCollector collector;
    const std::array<std::array<double, 2>, 4> corners = {
        {{-1, -1}, {1, 1}, {1, -0.25}, {0, 1.25}}};
    std::uint64_t record = 8;
    for (const auto& [x, y] : corners) {
      collector.add(x * scale, y * scale, 0.9375 * x * scale, record++);
    }
    const RegionFill fill = fill_region(collector.finish());
    ASSERT_EQ(fill.made.size(), 1U) << scale;
    const MadeCorner& made = fill.made.front();
    EXPECT_EQ(made.point.x, 0.5 * scale);
    EXPECT_EQ(made.point.y, 0.5 * scale);
    EXPECT_EQ(made.position, (std::array{0.5 * scale, 0.5 * scale, 0.46875 * scale})) << scale;
  }
}

TEST(FillRegion, ReportsTheBowTiesEdgesByTheirRecords) {
  const Outline bow_tie{"bow-tie", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}, {0}};
  const RegionFill fill = fill_region(hand_over(bow_tie, kVariants.front()).plane);
  ASSERT_TRUE(fill.crossing);
  EXPECT_EQ(fill.crossing->first, (std::array<std::uint64_t, 2>{8, 9}));
  EXPECT_EQ(fill.crossing->second, (std::array<std::uint64_t, 2>{10, 11}));
}

TEST(FillRegion, NothingToFill) {
  EXPECT_TRUE(fill_region(RingCollector().finish()).triangles.empty());
}

}  // namespace
}  // namespace trivert
