#include "triangles/z_extrusion.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "input/vertex_text.h"
#include "triangles/top_corner.h"

namespace trivert {
namespace {

// The corners of one vertex: the bottom as read, the top moved by the offset,
// and the vertex's place in the outline.
struct Corners {
  std::string bottom;
  std::string top;
  std::uint64_t number = 0;

  Corner bottom_corner() const { return {bottom, 2 * number}; }
  Corner top_corner() const { return {top, 2 * number + 1}; }
};

// A vertex's corners: the bottom from the record; the top with the same X and
// Y texts and Z moved by the offset.
void read_corners(RecordReader& reader, TopZ& top_z, CoordinateTexts& coordinates,
                  Corners& corners) {
  vertex_text_from_record(next_vertex_record(reader, true), coordinates, corners.bottom);
  make_top_text(top_z, coordinates, corners.top);
}

}  // namespace

void run_z_extrusion(OffsetConsole& console, RecordReader& reader, TriangleSink& writer) {
  TopZ top_z(console.ask_number("Enter Z Extrusion Value "));
  console.show_line("");
  CoordinateTexts coordinates;
  // The previous and the current vertex take turns in two pairs of texts.
  std::array<Corners, 2> corners;
  std::size_t previous = 0;
  read_corners(reader, top_z, coordinates, corners[previous]);
  for (;;) {
    const std::size_t current = 1 - previous;
    read_corners(reader, top_z, coordinates, corners[current]);
    const Corners& before = corners[previous];
    Corners& now = corners[current];
    now.number = before.number + 1;
    writer.write_triangle(before.bottom_corner(), now.bottom_corner(), before.top_corner());
    writer.write_triangle(now.bottom_corner(), now.top_corner(), before.top_corner());
    previous = current;
  }
}

}  // namespace trivert
