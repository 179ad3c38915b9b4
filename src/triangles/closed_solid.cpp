#include "triangles/closed_solid.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filling/region_fill.h"
#include "filling/rings.h"
#include "triangles/held_outline.h"
#include "triangles/top_corner.h"
#include "triangles/vertex_checks.h"

namespace trivert {
namespace {

using Triangle = std::array<std::uint32_t, 3>;

// Every vertex's bottom and top texts, by its place in the input.
struct HeldCorners {
  HeldTexts bottom;
  HeldTexts top;

  Corner bottom_corner(std::uint32_t vertex) const { return {bottom[vertex], 2ULL * vertex}; }
  Corner top_corner(std::uint32_t vertex) const { return {top[vertex], 2ULL * vertex + 1}; }
};

// The wall of each stretch of the region's boundary, from vertex a to b
// with the region on its left (counterclockwise in XY): outward is to its
// right, where a wall as the extrusion writes it faces when it rises.
void write_walls(const RegionFill& fill, bool rising, const HeldCorners& corners,
                 TriangleSink& sink) {
  for (const auto& [a, b] : fill.boundary) {
    const std::uint32_t from = rising ? a : b;
    const std::uint32_t to = rising ? b : a;
    sink.write_triangle(corners.bottom_corner(from), corners.bottom_corner(to),
                        corners.top_corner(from));
    sink.write_triangle(corners.bottom_corner(to), corners.top_corner(to),
                        corners.top_corner(from));
  }
}

// One cap: the filling (counterclockwise in XY) on the bottom or the top
// corners, turned to face up or down.
void write_cap(const RegionFill& fill, bool top, bool facing_up, const HeldCorners& corners,
               TriangleSink& sink) {
  const auto corner = [&](std::uint32_t vertex) {
    return top ? corners.top_corner(vertex) : corners.bottom_corner(vertex);
  };
  for (const Triangle& t : fill.triangles) {
    if (facing_up) {
      sink.write_triangle(corner(t[0]), corner(t[1]), corner(t[2]));
    } else {
      sink.write_triangle(corner(t[0]), corner(t[2]), corner(t[1]));
    }
  }
}

}  // namespace

void run_closed_solid(float offset, RecordSource& reader, TriangleSink& sink,
                      WarningSink& warnings) {
  TopZ top_z(offset);
  top_z.watch_heights(warnings, reader, true);
  RingCollector collector(RingCollector::Plane::kXY);
  HeldCorners corners;
  HeldVertex vertex;
  std::string top;
  // Empty records are passed over everywhere, as in the walls.
  // The coordinates are read whole below; the checks see the rest.
  VertexChecks checks(warnings, true);
  hold_until_end(reader, false, [&](std::string_view record) {
    const VertexRecordTexts cut = vertex_record_texts(record);
    checks.check_texts(reader, cut);
    read_held_vertex(cut, vertex);
    make_top_text(top_z, vertex.coordinates, top);
    corners.bottom.add(vertex.text);
    corners.top.add(top);
    add_held_vertex(vertex, reader.record_place().line, collector);
  });
  const RegionFill fill = fill_region(collector.finish(), Turning::kCounterclockwise);
  warn_of_crossing(fill, warnings);
  for (const MadeCorner& made : fill.made) {
    read_made_vertex(made.position, vertex);
    make_top_text(top_z, vertex.coordinates, top);
    corners.bottom.add(vertex.text);
    corners.top.add(top);
  }
  const bool rising = offset > 0;
  sink.hold_corners(2ULL * corners.bottom.size());
  write_walls(fill, rising, corners, sink);
  write_cap(fill, false, !rising, corners, sink);
  write_cap(fill, true, rising, corners, sink);
}

}  // namespace trivert
