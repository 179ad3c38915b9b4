#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// For the filling's tests and its fuzz target: outlines drawn on integers, so
// that areas and turns are judged exactly, whatever the filling makes of the
// doubles. Header only; no part of the program.
namespace trivert::testing {

__extension__ using Int128 = __int128;

struct Grid {
  std::int64_t x, y;
  auto operator<=>(const Grid&) const = default;  // NOLINT(modernize-use-nullptr): tidy misreads it
};
using Ring = std::vector<Grid>;

// Twice the signed area of the ring: positive when it turns
// counterclockwise.
inline Int128 twice_area(const Ring& ring) {
  Int128 sum = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Grid a = ring[i];
    const Grid b = ring[(i + 1) % ring.size()];
    sum += Int128{a.x} * b.y - Int128{b.x} * a.y;
  }
  return sum;
}

// 1 when a, b, c turn counterclockwise, -1 clockwise, 0 on one line.
inline int turn(Grid a, Grid b, Grid c) {
  const Int128 d = Int128{b.x - a.x} * (c.y - a.y) - Int128{b.y - a.y} * (c.x - a.x);
  return (d > 0) - (d < 0);
}

// The independent statement of an exact filling of `rings` (each an
// outline, or a hole where `holes` says so; lying apart) by `triangles`,
// whose corners index `vertices`: every triangle turns as the first ring does
// and so has area; their areas add up to the region's; every edge is either a
// ring side, used once, or an inner edge, used once in each direction; and the
// count is n - 2 per piece plus 2 per hole. Gives the first promise broken,
// empty when all hold.
inline std::string exact_filling_problem(
    const std::vector<Ring>& rings, const std::vector<bool>& holes,
    const std::vector<Grid>& vertices, const std::vector<std::array<std::uint32_t, 3>>& triangles) {
  const int first_turn = twice_area(rings.front()) > 0 ? 1 : -1;
  Int128 area = 0;
  std::map<std::pair<Grid, Grid>, int> edges;
  for (const auto& t : triangles) {
    if (t[0] >= vertices.size() || t[1] >= vertices.size() || t[2] >= vertices.size()) {
      return "a corner that is no vertex";
    }
    const Grid a = vertices[t[0]];
    const Grid b = vertices[t[1]];
    const Grid c = vertices[t[2]];
    if (turn(a, b, c) != first_turn) return "a triangle turning the other way, or flat";
    area += first_turn * twice_area({a, b, c});
    ++edges[{a, b}];
    ++edges[{b, c}];
    ++edges[{c, a}];
  }
  Int128 region = 0;
  std::size_t expected = 0;
  std::set<std::pair<Grid, Grid>> sides;
  for (std::size_t r = 0; r < rings.size(); ++r) {
    const Int128 a = twice_area(rings[r]);
    region += (holes[r] ? -1 : 1) * (a < 0 ? -a : a);
    expected = expected + rings[r].size() + (holes[r] ? 2 : 0) - (holes[r] ? 0 : 2);
    for (std::size_t i = 0; i < rings[r].size(); ++i) {
      const Grid p = rings[r][i];
      const Grid q = rings[r][(i + 1) % rings[r].size()];
      sides.insert(std::min(std::pair{p, q}, std::pair{q, p}));
    }
  }
  if (area != region) return "the areas do not add up to the region's";
  for (const auto& [edge, count] : edges) {
    const std::pair<Grid, Grid> back{edge.second, edge.first};
    const std::string where = " (" + std::to_string(edge.first.x) + "," +
                              std::to_string(edge.first.y) + ")-(" + std::to_string(edge.second.x) +
                              "," + std::to_string(edge.second.y) + ")";
    if (count != 1) return "an edge used twice in one direction" + where;
    const bool inner = edges.count(back) != 0;
    const bool side = sides.erase(std::min(edge, back)) != 0;
    if (inner == side) return "an edge neither a ring side nor met from both sides" + where;
  }
  if (!sides.empty()) return "ring sides left uncovered";
  if (triangles.size() != expected) return "not n - 2 triangles per piece and 2 per hole";
  return {};
}

}  // namespace trivert::testing
