/*
 * Splits a vertex record into texts and numbers, feeds records to a callback until the reader
 * signals the end by throwing, and words the warning for two crossing edges.
 */
#include "triangles/held_outline.h"

#include <array>

#include "triangles/number_scan.h"

namespace trivert {

void read_held_vertex(std::string_view record, HeldVertex& vertex) {
  // The values come from the texts as they stand, before padding.
  CoordinateTexts& coordinates = vertex.coordinates;
  split_vertex_record(record, coordinates);
  vertex.x = read_whole_number(coordinates.x);
  vertex.y = read_whole_number(coordinates.y);
  vertex.z = read_whole_number(coordinates.z);
  vertex_text_from_record(record, coordinates, vertex.text);
}

RunFailure hold_until_end(RecordReader& reader, bool first_may_be_empty,
                          const std::function<void(std::string_view record)>& hold) {
  try {
    hold(next_vertex_record(reader, !first_may_be_empty));
    // The loop has no exit of its own: it runs until a call throws, and the handler below tells
    // the end of input from other failures.
    for (;;) hold(next_vertex_record(reader, true));
  } catch (const RunFailure& failure) {
    if (!is_end_of_input(failure)) throw;
    return failure;
  }
}

void warn_of_crossing(const RingCrossing& crossing, WarningSink& warnings) {
  const auto records = [](const std::array<std::uint64_t, 2>& edge) {
    return std::to_string(edge[0]) + "-" + std::to_string(edge[1]);
  };
  // Edges {3, 4} and {9, 10} give record 3 and the detail "3-4 9-10".
  warnings.warn({WarningKind::kRingsCross, crossing.first[0],
                 records(crossing.first) + " " + records(crossing.second)});
}

}  // namespace trivert
