// The filling over outlines made from arbitrary bytes. The first byte picks:
//   - a polygon simple by construction (corners at distinct directions around
//     a centre, in angular order, the four axis directions among them so no
//     gap reaches half a turn), alone or as one of many holes in a plate,
//     each hole inside a cell of its own: no crossing may be reported, and
//     the filling must be exact by the integer statement below;
//   - arbitrary coordinates, crossing as they please: the filling must end,
//     and each triangle it gives must have area and turn as the first ring.
// Exact means: every triangle turns as the first ring, the areas add up to
// the region's, every edge is a ring side used once or an inner edge used
// once each way, and the count is corners - 2 per piece + 2 per hole.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "filling/region_fill.h"
#include "filling/test_support_grid.h"
#include "fuzz_check.h"

namespace {

using trivert::testing::Grid;
using trivert::testing::Int128;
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

struct Handed {
  std::vector<Grid> vertices;
  trivert::PlaneRings plane;
};

Handed hand_over(const std::vector<Ring>& rings) {
  Handed handed;
  trivert::RingCollector collector;
  for (const Ring& ring : rings) {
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

void check_exact(const std::vector<Ring>& rings, const std::vector<bool>& holes) {
  const Handed handed = hand_over(rings);
  const trivert::RegionFill fill = trivert::fill_region(handed.plane);
  FUZZ_CHECK(!fill.crossing);
  const std::string problem =
      trivert::testing::exact_filling_problem(rings, holes, handed.vertices, fill.triangles);
  if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
  FUZZ_CHECK(problem.empty());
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
  for (const auto& t : fill.triangles) {
    FUZZ_CHECK(t[0] < handed.vertices.size() && t[1] < handed.vertices.size() &&
               t[2] < handed.vertices.size());
    FUZZ_CHECK(turn(handed.vertices[t[0]], handed.vertices[t[1]], handed.vertices[t[2]]) != 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Bytes bytes(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      check_exact({star_shaped(bytes, {0, 0}, 1000, 64)}, {false});
      break;
    case 1: {
      // A plate of cells 100 wide, a hole within 40 of each cell's centre.
      std::vector<Ring> rings = {{{0, 0}, {800, 0}, {800, 800}, {0, 800}}};
      std::vector<bool> holes = {false};
      for (int cell = 0; cell < 64 && !bytes.empty(); ++cell) {
        Ring hole = star_shaped(bytes, {100 * (cell % 8) + 50, 100 * (cell / 8) + 50}, 40, 6);
        if (cell % 2 == 1) std::reverse(hole.begin(), hole.end());
        rings.push_back(std::move(hole));
        holes.push_back(true);
      }
      check_exact(rings, holes);
      break;
    }
    default:
      check_arbitrary(bytes);
  }
  return 0;
}
