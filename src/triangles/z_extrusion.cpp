#include "triangles/z_extrusion.h"

#include <string>

#include "input/vertex_text.h"
#include "triangles/number_text.h"

namespace trivert {
namespace {

// The corners of one vertex: the bottom as read, the top moved by the offset.
struct Corners {
  std::string bottom;
  std::string top;
};

// Replaces the formatted Z of `coordinates` by Z + offset and composes the top.
void make_top(CoordinateTexts& coordinates, float offset, std::string& top) {
  float z = NumberText::round_to_single(NumberText::parse_number(coordinates.z));
  z = NumberText::add_singles(z, offset);
  coordinates.z.assign(NumberText::format_single(z).view());
  format_coordinates(coordinates);
  compose_vertex_text(coordinates, top);
}

void read_corners(RecordReader& reader, float offset, CoordinateTexts& coordinates,
                  Corners& corners) {
  vertex_text_from_record(next_vertex_record(reader, true), coordinates, corners.bottom);
  make_top(coordinates, offset, corners.top);
}

}  // namespace

void run_z_extrusion(OffsetConsole& console, RecordReader& reader, SceneWriter& writer) {
  const float offset = console.ask_number("Enter Z Extrusion Value ");
  console.show_line("");
  CoordinateTexts coordinates;
  Corners previous;
  Corners current;
  read_corners(reader, offset, coordinates, previous);
  for (;;) {
    read_corners(reader, offset, coordinates, current);
    writer.write_triangle(previous.bottom, current.bottom, previous.top);
    writer.write_triangle(current.bottom, current.top, previous.top);
    previous.bottom.swap(current.bottom);
    previous.top.swap(current.top);
  }
}

}  // namespace trivert
