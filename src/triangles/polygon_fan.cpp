#include "triangles/polygon_fan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "input/vertex_text.h"

namespace trivert {

void run_polygon_fan(RecordReader& reader, TriangleSink& writer) {
  std::string anchor;
  // The previous and the current vertex take turns in two texts, so that
  // moving on is a change of index rather than of text.
  std::array<std::string, 2> texts;
  std::array<std::uint64_t, 2> numbers{1, 2};
  std::size_t previous = 0;
  // The first vertex may be an empty record; every later one may not.
  vertex_text_from_record(next_vertex_record(reader, false), anchor);
  vertex_text_from_record(next_vertex_record(reader, true), texts[previous]);
  for (;;) {
    const std::size_t current = 1 - previous;
    vertex_text_from_record(next_vertex_record(reader, true), texts[current]);
    writer.write_triangle({anchor, 0}, {texts[previous], numbers[previous]},
                          {texts[current], numbers[current]});
    numbers[previous] = numbers[current] + 1;
    previous = current;
  }
}

}  // namespace trivert
