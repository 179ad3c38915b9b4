// The filling over outlines made from arbitrary bytes. The first byte picks:
//   - a polygon simple by construction (corners at distinct directions around
//     a centre, in angular order, the four axis directions among them so no
//     gap reaches half a turn), alone or as one of many holes in a plate,
//     each hole inside a cell of its own, reaching to the cell's sides, so
//     that holes meet each other and the plate at corners and along
//     stretches;
//   - a grid of rooms sharing walls: random lines, random cells, each room
//     drawn either way round, some drawn twice;
//   - any of these with rings given again;
//   - arbitrary coordinates, crossing as they please: the filling must end,
//     each triangle it gives must have area and turn one way, and each
//     corner it makes must be the nearest double to where two ring edges
//     cross.
// All but the last must be filled exactly, with their own corners, by the
// independent statement of test_support_exact.h.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "filling/exact_predicates.h"
#include "filling/region_fill.h"
#include "filling/test_support_exact.h"
#include "filling/test_support_nearest.h"
#include "fuzz_check.h"

namespace {

using trivert::testing::Grid;
using trivert::testing::GridTriangle;
using trivert::testing::Ring;
using trivert::testing::turn;
using trivert::testing::twice_area;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::int64_t next(std::int64_t range) {
    std::int64_t value = 0;
    for (int i = 0; i < 2 && at_ < size_; ++i) value = value * 256 + data_[at_++];
    return value % range;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Counterclockwise from +x, exactly.
bool angle_before(Grid a, Grid b) {
  const bool a_lower = a.y < 0 || (a.y == 0 && a.x < 0);
  const bool b_lower = b.y < 0 || (b.y == 0 && b.x < 0);
  if (a_lower != b_lower) return b_lower;
  return turn({0, 0}, a, b) > 0;
}

// Corners at distinct directions around `centre`, within `reach` on each axis.
Ring star_shaped(Bytes& bytes, Grid centre, std::int64_t reach, int corners) {
  Ring around = {{reach, 0}, {0, reach}, {-reach, 0}, {0, -reach}};
  for (int i = 0; i < corners && !bytes.empty(); ++i) {
    const Grid p{bytes.next(2 * reach + 1) - reach, bytes.next(2 * reach + 1) - reach};
    if (p.x != 0 || p.y != 0) around.push_back(p);
  }
  std::sort(around.begin(), around.end(), angle_before);
  Ring ring;
  for (const Grid p : around) {
    if (!ring.empty() && !angle_before(ring.back(), p)) continue;
    ring.push_back(p);
  }
  for (Grid& p : ring) p = {p.x + centre.x, p.y + centre.y};
  return ring;
}

// A grid of up to 8 by 8 cells on random lines; each cell a room or not,
// drawn either way round, and now and then drawn twice.
std::vector<Ring> rooms(Bytes& bytes) {
  std::array<std::int64_t, 9> xs{}, ys{};
  for (std::size_t i = 1; i < xs.size(); ++i) {
    xs[i] = xs[i - 1] + 1 + bytes.next(20);
    ys[i] = ys[i - 1] + 1 + bytes.next(20);
  }
  std::vector<Ring> rings;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < ys.size() && !bytes.empty(); ++j) {
      const std::int64_t pick = bytes.next(8);
      if (pick < 3) continue;
      Ring room{{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      if (pick % 2 == 0) std::reverse(room.begin(), room.end());
      std::rotate(room.begin(), room.begin() + pick % 4, room.end());
      rings.push_back(room);
      if (pick == 7) rings.push_back(room);
    }
  }
  return rings;
}

struct Handed {
  std::vector<Grid> vertices;
  trivert::PlaneRings plane;
};

// A ring that starts where the one before closed would lose its first
// corner (it equals the vertex before): such a ring starts one corner on.
Handed hand_over(std::vector<Ring>& rings) {
  Handed handed;
  trivert::RingCollector collector;
  for (std::size_t r = 0; r < rings.size(); ++r) {
    Ring& ring = rings[r];
    if (r > 0 && !ring.empty() && !rings[r - 1].empty() && ring.front() == rings[r - 1].front()) {
      std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    }
    for (std::size_t i = 0; !ring.empty() && i <= ring.size(); ++i) {
      const Grid p = ring[i % ring.size()];
      collector.add(static_cast<double>(p.x), static_cast<double>(p.y), 0,
                    handed.vertices.size() + 8);
      handed.vertices.push_back(p);
    }
  }
  handed.plane = collector.finish();
  return handed;
}

void check_exact(std::vector<Ring> rings) {
  const Handed handed = hand_over(rings);
  const trivert::RegionFill fill = trivert::fill_region(handed.plane);
  FUZZ_CHECK(!fill.crossing);
  std::vector<GridTriangle> triangles;
  for (const auto& t : fill.triangles) {
    FUZZ_CHECK(t[0] < handed.vertices.size() && t[1] < handed.vertices.size() &&
               t[2] < handed.vertices.size());
    triangles.push_back({handed.vertices[t[0]], handed.vertices[t[1]], handed.vertices[t[2]]});
  }
  int way = 1;
  for (const Ring& ring : rings) {
    if (twice_area(ring) != 0) {
      way = twice_area(ring) > 0 ? 1 : -1;
      break;
    }
  }
  const std::string problem = trivert::testing::filling_problem(rings, triangles, way);
  if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
  FUZZ_CHECK(problem.empty());
}

// The nearest doubles to each point where two edges of the rings as
// collected meet and are not parallel (their corners are small integers):
// where their insides cross, and where a corner lies on the other edge,
// which a piece of that edge bent at a corner made on it may cross.
std::set<std::pair<double, double>> crossing_points(const trivert::PlaneRings& plane) {
  using trivert::testing::Int128;
  std::vector<std::pair<Grid, Grid>> edges;
  std::uint32_t start = 0;
  const auto grid = [&](std::uint32_t c) {
    return Grid{static_cast<std::int64_t>(plane.points[c].x),
                static_cast<std::int64_t>(plane.points[c].y)};
  };
  for (const std::uint32_t end : plane.ring_ends) {
    for (std::uint32_t c = start; c < end; ++c)
      edges.emplace_back(grid(c), grid(c + 1 == end ? start : c + 1));
    start = end;
  }
  const auto cross = [](Grid o, Grid p, Grid q) {
    return Int128{p.x - o.x} * (q.y - o.y) - Int128{p.y - o.y} * (q.x - o.x);
  };
  std::set<std::pair<double, double>> points;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const auto [a, b] = edges[i];
      const auto [c, d] = edges[j];
      if (turn(c, d, a) * turn(c, d, b) > 0 || turn(a, b, c) * turn(a, b, d) > 0) continue;
      Int128 from_a = cross(c, d, a), from_b = cross(c, d, b);
      if (from_a < from_b) from_a = -from_a, from_b = -from_b;
      const Int128 weight = from_a - from_b;
      if (weight == 0) continue;
      points.emplace(trivert::testing::nearest_double(b.x * from_a - a.x * from_b, weight, 0),
                     trivert::testing::nearest_double(b.y * from_a - a.y * from_b, weight, 0));
    }
  }
  return points;
}

void check_arbitrary(Bytes& bytes) {
  std::vector<Ring> rings(1);
  while (!bytes.empty()) {
    const std::int64_t value = bytes.next(65536);
    if (value < 512 && rings.back().size() >= 3) rings.emplace_back();
    rings.back().push_back({value % 61 - 30, bytes.next(61) - 30});
  }
  const Handed handed = hand_over(rings);
  const trivert::RegionFill fill = trivert::fill_region(handed.plane);
  const std::size_t count = handed.plane.vertex_count + fill.made.size();
  const auto point = [&](std::uint32_t place) {
    if (place < handed.plane.vertex_count) {
      return trivert::PlanePoint{static_cast<double>(handed.vertices[place].x),
                                 static_cast<double>(handed.vertices[place].y)};
    }
    return fill.made[place - handed.plane.vertex_count].point;
  };
  int way = 0;
  for (const auto& t : fill.triangles) {
    FUZZ_CHECK(t[0] < count && t[1] < count && t[2] < count);
    const int seen = trivert::orientation(point(t[0]), point(t[1]), point(t[2]));
    FUZZ_CHECK(seen != 0 && (way == 0 || seen == way));
    way = seen;
  }
  if (fill.made.empty()) return;
  const std::set<std::pair<double, double>> crossings = crossing_points(handed.plane);
  for (const trivert::MadeCorner& made : fill.made) {
    FUZZ_CHECK(crossings.count({made.point.x, made.point.y}) != 0);
  }
}

// A plate of cells 100 wide, a hole in each reaching up to its sides.
std::vector<Ring> plate(Bytes& bytes) {
  std::vector<Ring> rings = {{{0, 0}, {800, 0}, {800, 800}, {0, 800}}};
  for (int cell = 0; cell < 64 && !bytes.empty(); ++cell) {
    Ring hole = star_shaped(bytes, {100 * (cell % 8) + 50, 100 * (cell / 8) + 50}, 50, 6);
    if (cell % 2 == 1) std::reverse(hole.begin(), hole.end());
    rings.push_back(std::move(hole));
  }
  return rings;
}

// Some rings given once more, as the bytes pick them.
std::vector<Ring> given_again(std::vector<Ring> rings, Bytes& bytes) {
  const std::size_t count = rings.size();
  for (std::size_t r = 0; r < count && !bytes.empty(); ++r) {
    if (bytes.next(4) == 0) rings.push_back(rings[r]);
  }
  return rings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Bytes bytes(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      check_exact({star_shaped(bytes, {0, 0}, 1000, 64)});
      break;
    case 1:
      check_exact(plate(bytes));
      break;
    case 2:
      check_exact(rooms(bytes));
      break;
    case 3:
      check_exact(given_again(plate(bytes), bytes));
      break;
    case 4:
      check_exact(given_again(rooms(bytes), bytes));
      break;
    default:
      check_arbitrary(bytes);
  }
  return 0;
}
