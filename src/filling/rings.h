#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "filling/compact_numbers.h"
#include "filling/plane_point.h"

namespace trivert {

// The rings of a vertex list, projected into their plane. Corners are kept
// ring after ring; ring k holds the corners from ring_ends[k - 1] (0 for the
// first) up to ring_ends[k]. Each corner keeps the place of its vertex in the
// input order (index, counted from 0) and the record it came from.
struct PlaneRings {
  std::vector<PlanePoint> points;
  std::vector<std::uint32_t> indices;
  CompactNumbers records;
  std::vector<std::uint32_t> ring_ends;
  std::uint32_t vertex_count = 0;  // vertices read, corners or not
  int dropped = 2;                 // the axis left out: 0 x, 1 y, 2 z
  // Each corner's value on that axis; one value for all when they are all
  // the same, as for an outline drawn flat.
  std::vector<double> depths;
  double depth(std::uint32_t corner) const {
    return depths.size() == 1 ? depths.front() : depths[corner];
  }
  // Each corner's values as written, when any differs from its double;
  // else empty.
  std::vector<WrittenPoint> written;
};

// A vertex equal to the one before it (all three values) adds no corner:
// the one rule of the fan, the walls and the rings.
inline bool repeats_vertex_before(const std::array<double, 3>& vertex,
                                  const std::array<double, 3>& before) {
  return vertex == before;
}

// Gathers vertices into rings as they are read:
//   - a vertex equal (all three values) to its ring's first corner closes
//     the ring, and the next vertex starts a new one whatever its values; a
//     last ring left open is closed all the same;
//   - within a ring, a vertex equal to the vertex just before it adds no
//     corner;
//   - a ring of fewer than 3 corners is dropped (it encloses nothing).
// finish() projects the corners into the plane asked for: by default the
// rings' own, dropping the largest component of their Newell normal; or the
// XY plane whatever the rings' normal (for a solid along Z). The two values kept stay in cyclic
// order (y, z when x is dropped; z, x for y; x, y for z), so a ring turns counterclockwise in the
// projection exactly when it turns counterclockwise about the normal's positive axis. Values are
// finite; raises only std::bad_alloc.
class RingCollector {
 public:
  enum class Plane { kOwn, kXY };
  explicit RingCollector(Plane plane = Plane::kOwn) : plane_(plane) {}

  void add(double x, double y, double z, std::uint64_t record);
  // The same with the values as written (x, y, z), when one of them is
  // not its double's own.
  void add(double x, double y, double z, std::uint64_t record,
           const std::array<WrittenValue, 3>& written);
  PlaneRings finish();

 private:
  struct Vertex {
    double x, y, z;
  };
  // Adds the vertex by the rules above; whether it became a corner.
  bool add_corner(double x, double y, double z, std::uint64_t record);
  void close_ring();
  int dropped_axis() const;

  Plane plane_;

  std::vector<Vertex> corners_;
  std::vector<std::uint32_t> indices_;
  CompactNumbers records_;
  std::vector<std::array<WrittenValue, 3>> written_;  // once a corner came with them
  bool keeps_written_ = false;
  std::vector<std::uint32_t> ring_ends_;
  std::uint32_t ring_start_ = 0;
  std::uint32_t read_ = 0;
  std::array<double, 3> last_{};
  bool starts_ring_ = true;
};

}  // namespace trivert
