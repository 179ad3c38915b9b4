#include "triangles/held_outline.h"

#include <array>

#include "numbers/number_scan.h"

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

void hold_until_end(RecordSource& reader, bool first_may_be_empty,
                    const std::function<void(std::string_view record)>& hold) {
  bool skip_empty = !first_may_be_empty;
  while (const std::string* record = next_vertex_record(reader, skip_empty)) {
    hold(*record);
    skip_empty = true;
  }
}

void warn_of_crossing(const RingCrossing& crossing, WarningSink& warnings) {
  const auto lines = [](const std::array<std::uint64_t, 2>& edge) {
    return std::to_string(edge[0]) + "-" + std::to_string(edge[1]);
  };
  warnings.warn({WarningKind::kRingsCross,
                 {crossing.first[0], 1},
                 lines(crossing.first) + " " + lines(crossing.second)});
}

}  // namespace trivert
