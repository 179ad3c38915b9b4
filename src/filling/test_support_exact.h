#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// For the tests of the filling and the solids (unit, end-to-end and fuzz):
// the independent statement of an exact filling, on integer points, so that
// every turn, area and volume is judged exactly whatever the program made
// of the doubles. Header only; no part of the program.
namespace trivert::testing {

__extension__ using Int128 = __int128;

struct Grid {
  std::int64_t x, y;
  auto operator<=>(const Grid&) const = default;  // NOLINT(modernize-use-nullptr): tidy misreads it
};
using Ring = std::vector<Grid>;
using GridTriangle = std::array<Grid, 3>;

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

// Whether p lies on the closed segment ab.
inline bool on_segment(Grid p, Grid a, Grid b) {
  return turn(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// Whether the closed segment pq meets the inside of the triangle abc
// (counterclockwise): no edge line of the triangle and not the segment's line
// separates them.
inline bool meets_inside(Grid p, Grid q, const GridTriangle& t) {
  for (std::size_t k = 0; k < 3; ++k) {
    const Grid a = t[k];
    const Grid b = t[(k + 1) % 3];
    if (turn(a, b, p) <= 0 && turn(a, b, q) <= 0) return false;
  }
  int above = 0, below = 0;
  for (const Grid c : t) {
    const int s = turn(p, q, c);
    above += s > 0;
    below += s < 0;
  }
  return above > 0 && below > 0;
}

// Whether three times p (a centroid's sum of corners) lies inside an odd
// number of the rings, each ring scaled by three: a ray towards +x, edges
// counted half-open in y.
inline bool inside_by_parity(Grid three_p, const std::vector<Ring>& rings) {
  bool inside = false;
  for (const Ring& ring : rings) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Grid a{3 * ring[i].x, 3 * ring[i].y};
      const Grid b{3 * ring[(i + 1) % ring.size()].x, 3 * ring[(i + 1) % ring.size()].y};
      if ((a.y > three_p.y) == (b.y > three_p.y)) continue;
      const Grid low = a.y < b.y ? a : b;
      const Grid high = a.y < b.y ? b : a;
      if (turn(low, high, three_p) > 0) inside = !inside;  // the edge passes right of p
    }
  }
  return inside;
}

using GridEdge = std::pair<Grid, Grid>;

// Each segment cut at the points of `points` that lie inside it; calls
// visit(from, to) for each piece, in the segment's direction.
template <typename Visit>
void for_each_piece_of(Grid a, Grid b, const std::vector<Grid>& points, Visit visit) {
  if (a == b) return;
  std::vector<Grid> inner;
  const auto low =
      std::lower_bound(points.begin(), points.end(), Grid{std::min(a.x, b.x), INT64_MIN});
  for (auto at = low; at != points.end() && at->x <= std::max(a.x, b.x); ++at) {
    if (*at != a && *at != b && on_segment(*at, a, b)) inner.push_back(*at);
  }
  const auto distance = [a](Grid p) {
    return Int128{p.x - a.x} * (p.x - a.x) + Int128{p.y - a.y} * (p.y - a.y);
  };
  std::sort(inner.begin(), inner.end(), [&](Grid p, Grid q) { return distance(p) < distance(q); });
  Grid from = a;
  for (const Grid p : inner) {
    visit(from, p);
    from = p;
  }
  visit(from, b);
}

// The first promise that `triangles` break as a filling of the even-odd
// region of `rings` (rings may touch and overlap, but not cross), empty when
// all hold:
//   - each triangle turns `way` (+1 counterclockwise, -1 clockwise), so has
//     area; with `corners_from_rings`, each corner is a ring corner;
//   - no stretch of the region's boundary (run an odd number of times)
//     meets a triangle's inside, and each triangle's centroid is inside the
//     region by parity;
//   - cut at every corner, each stretch is run by the triangles once more in
//     one direction than in the other where the rings run it an odd number of
//     times, and as often each way elsewhere.
// Together these make the cover exactly once: the number of triangles over a
// point is zero far away, changes by one exactly across the region's
// boundary, is never negative, and is zero outside the region.
inline std::string filling_problem(const std::vector<Ring>& rings,
                                   std::vector<GridTriangle> triangles, int way,
                                   bool corners_from_rings = true) {
  std::set<Grid> corners;
  for (const Ring& ring : rings) corners.insert(ring.begin(), ring.end());
  std::set<Grid> all = corners;
  for (GridTriangle& t : triangles) {
    if (turn(t[0], t[1], t[2]) != way) return "a triangle turning the other way, or flat";
    for (const Grid p : t) {
      if (corners_from_rings && corners.count(p) == 0) return "a corner that is no ring corner";
      all.insert(p);
    }
    if (way < 0) std::swap(t[1], t[2]);
  }
  const std::vector<Grid> points(all.begin(), all.end());
  std::map<GridEdge, int>
      runs;  // by its corners in order: 2 when the rings run it an odd number of times
  for (const Ring& ring : rings) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      for_each_piece_of(ring[i], ring[(i + 1) % ring.size()], points,
                        [&](Grid p, Grid q) { runs[std::minmax(p, q)] ^= 2; });
    }
  }
  for (const GridTriangle& t : triangles) {
    for (const auto& [edge, parity] : runs) {
      if (parity != 0 && meets_inside(edge.first, edge.second, t)) {
        return "the region's boundary through a triangle";
      }
    }
    if (!inside_by_parity({t[0].x + t[1].x + t[2].x, t[0].y + t[1].y + t[2].y}, rings)) {
      return "a triangle outside the region";
    }
  }
  std::map<GridEdge, int> net;
  for (const GridTriangle& t : triangles) {
    for (std::size_t k = 0; k < 3; ++k) {
      for_each_piece_of(t[k], t[(k + 1) % 3], points,
                        [&](Grid p, Grid q) { net[std::minmax(p, q)] += p < q ? 1 : -1; });
    }
  }
  for (const auto& [edge, count] : net) {
    const int odd = runs.count(edge) != 0 ? runs[edge] / 2 : 0;
    if ((count < 0 ? -count : count) != odd) {
      return "a stretch (" + std::to_string(edge.first.x) + "," + std::to_string(edge.first.y) +
             ")-(" + std::to_string(edge.second.x) + "," + std::to_string(edge.second.y) +
             ") run " + std::to_string(count) + " times net";
    }
  }
  for (const auto& [edge, parity] : runs) {
    if (parity != 0 && net.count(edge) == 0) return "a stretch of the boundary left uncovered";
  }
  return {};
}

// Points in doubles, for fillings with corners made at crossings.
struct Real {
  double x, y;
};
using RealTriangle = std::array<Real, 3>;

// The first promise that `triangles` break as a filling of the even-odd
// region of `rings` up to the rounding of made corners, judged at the points
// of a `steps` by `steps` lattice over the rings' box (those nearer than
// `margin` of the box's size to a ring edge passed over): each lattice
// point lies in exactly one triangle when it is inside the region by parity,
// and in none otherwise.
inline std::string sampled_cover_problem(const std::vector<std::vector<Real>>& rings,
                                         const std::vector<RealTriangle>& triangles, int steps,
                                         double margin) {
  double low_x = 1e300, low_y = 1e300, high_x = -1e300, high_y = -1e300;
  for (const auto& ring : rings) {
    for (const Real p : ring) {
      low_x = std::min(low_x, p.x), high_x = std::max(high_x, p.x);
      low_y = std::min(low_y, p.y), high_y = std::max(high_y, p.y);
    }
  }
  const double size = std::max(high_x - low_x, high_y - low_y);
  const auto cross = [](Real o, Real a, Real b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  for (int i = 0; i <= steps; ++i) {
    for (int j = 0; j <= steps; ++j) {
      const Real p{low_x + (high_x - low_x) * (i + 0.5) / (steps + 1),
                   low_y + (high_y - low_y) * (j + 0.5) / (steps + 1)};
      bool near = false;
      bool inside = false;
      for (const auto& ring : rings) {
        for (std::size_t k = 0; k < ring.size(); ++k) {
          const Real a = ring[k];
          const Real b = ring[(k + 1) % ring.size()];
          const double length = std::hypot(b.x - a.x, b.y - a.y);
          const double t = std::clamp(
              ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (length * length), 0.0,
              1.0);
          near |=
              std::hypot(a.x + t * (b.x - a.x) - p.x, a.y + t * (b.y - a.y) - p.y) < margin * size;
          if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
          }
        }
      }
      if (near) continue;
      int over = 0;
      bool on_edge = false;
      for (const RealTriangle& t : triangles) {
        const double s0 = cross(t[0], t[1], p), s1 = cross(t[1], t[2], p),
                     s2 = cross(t[2], t[0], p);
        over += (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
        on_edge |= (s0 >= 0 && s1 >= 0 && s2 >= 0) != (s0 > 0 && s1 > 0 && s2 > 0);
        on_edge |= (s0 <= 0 && s1 <= 0 && s2 <= 0) != (s0 < 0 && s1 < 0 && s2 < 0);
      }
      if (!on_edge && over != (inside ? 1 : 0)) {
        return "the point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") covered " +
               std::to_string(over) + " times, " + (inside ? "inside" : "outside");
      }
    }
  }
  return {};
}

struct Space {
  std::int64_t x, y, z;
  auto operator<=>(const Space&) const =
      default;  // NOLINT(modernize-use-nullptr): tidy misreads it
};
using SpaceTriangle = std::array<Space, 3>;

// Six times the signed volume the triangle encloses with the origin.
inline Int128 six_volume(const SpaceTriangle& t) {
  const auto& [a, b, c] = t;
  return Int128{a.x} * (Int128{b.y} * c.z - Int128{b.z} * c.y) +
         Int128{a.y} * (Int128{b.z} * c.x - Int128{b.x} * c.z) +
         Int128{a.z} * (Int128{b.x} * c.y - Int128{b.y} * c.x);
}

// The first promise that `triangles` break as a closed, outward solid of six
// times `six_volume_expected`, empty when all hold: every directed edge is
// met as often by its reverse (where the solid meets itself along an edge,
// each pair of faces there still runs it once each way), and the signed
// volume is the one expected (positive: the faces turn outward).
inline std::string solid_problem(const std::vector<SpaceTriangle>& triangles,
                                 Int128 six_volume_expected) {
  std::map<std::pair<Space, Space>, int> edges;
  Int128 volume = 0;
  for (const SpaceTriangle& t : triangles) {
    volume += six_volume(t);
    for (std::size_t k = 0; k < 3; ++k) ++edges[{t[k], t[(k + 1) % 3]}];
  }
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (back == edges.end() || back->second != count) return "an edge not met by its reverse";
  }
  if (volume != six_volume_expected) return "the volume is not the region's area times the height";
  return {};
}

}  // namespace trivert::testing
