#include "triangles/outline_fill.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "filling/region_fill.h"
#include "filling/rings.h"
#include "triangles/held_outline.h"
#include "triangles/vertex_checks.h"

namespace trivert {
namespace {

void write_filling(const RegionFill& fill, const HeldTexts& texts, TriangleSink& sink) {
  sink.hold_corners(texts.size());
  for (const std::array<std::uint32_t, 3>& triangle : fill.triangles) {
    sink.write_triangle({texts[triangle[0]], triangle[0]}, {texts[triangle[1]], triangle[1]},
                        {texts[triangle[2]], triangle[2]});
  }
}

}  // namespace

void run_outline_fill(RecordSource& reader, TriangleSink& sink, WarningSink& warnings) {
  RingCollector rings;
  HeldTexts texts;
  HeldVertex vertex;
  // The first vertex may be an empty record, as in the fan.
  // The coordinates are read whole below; the checks see the rest.
  VertexChecks checks(warnings, true);
  hold_until_end(reader, true, [&](std::string_view record) {
    const VertexRecordTexts cut = vertex_record_texts(record);
    checks.check_texts(reader, cut);
    read_held_values(cut, vertex);
    vertex_text_from_texts(cut, vertex.text);
    texts.add(vertex.text);
    add_held_vertex(vertex, reader.record_place().line, rings);
  });
  const RegionFill fill = fill_region(rings.finish());
  warn_of_crossing(fill, warnings);
  for (const MadeCorner& made : fill.made) {
    read_made_vertex(made.position, vertex);
    texts.add(vertex.text);
  }
  write_filling(fill, texts, sink);
}

}  // namespace trivert
