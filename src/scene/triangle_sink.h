#pragma once

#include <cstdint>
#include <string_view>

namespace trivert {

// One corner of a triangle: its vertex text, as the scene shows it, and the
// number the conversion mode gives that vertex. Two corners with the same
// number are one vertex and carry the same text; a format that lists each
// vertex once (OBJ) tells them apart by the number, never by the text, so
// two vertices that happen to look alike stay two.
struct Corner {
  std::string_view text;
  std::uint64_t vertex = 0;
};

// Where the conversion modes put their triangles, whatever the format. A
// mode that streams (the fan, the walls) numbers its vertices as it meets
// them and uses a vertex again only within its last few triangles: a format
// keeps a small window of recent vertices, enough for four distinct ones
// (a wall's pair of bottoms and tops) and more. A mode that holds all its
// corners (and may use one again however far back) says so first with
// hold_corners. Raises what the format's writer raises.
class TriangleSink {
 public:
  virtual ~TriangleSink() = default;

  // One triangle, corners in this order.
  virtual void write_triangle(const Corner& a, const Corner& b, const Corner& c) = 0;

  // The triangles that follow number their corners 0 to count - 1 and may
  // use any of them at any time; each is still one vertex. Called once,
  // before the first triangle. Formats that list no vertices ignore it.
  virtual void hold_corners(std::uint64_t /*count*/) {}
};

}  // namespace trivert
