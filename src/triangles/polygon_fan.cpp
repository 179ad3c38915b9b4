#include "triangles/polygon_fan.h"

#include <string>

#include "input/vertex_text.h"

namespace trivert {

void run_polygon_fan(RecordReader& reader, SceneWriter& writer) {
  std::string anchor;
  std::string previous;
  std::string current;
  // The first vertex may be an empty record; every later one may not.
  vertex_text_from_record(next_vertex_record(reader, false), anchor);
  vertex_text_from_record(next_vertex_record(reader, true), previous);
  for (;;) {
    vertex_text_from_record(next_vertex_record(reader, true), current);
    writer.write_triangle(anchor, previous, current);
    previous.swap(current);
  }
}

}  // namespace trivert
