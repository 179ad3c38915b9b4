#include "triangles/outline_fill.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/vertex_text.h"
#include "triangles/number_scan.h"
#include "triangles/region_fill.h"
#include "triangles/rings.h"
#include "triangles/triangles_places.h"
#include "triangles/vertex_checks.h"

namespace trivert {
namespace {

// Every vertex text back to back in one buffer, so that a vertex costs its
// text and one offset rather than a string of its own.
class HeldTexts {
 public:
  void add(std::string_view text) {
    texts_.append(text);
    ends_.push_back(texts_.size());
  }
  std::string_view operator[](std::size_t vertex) const {
    const std::size_t start = vertex == 0 ? 0 : ends_[vertex - 1];
    return std::string_view(texts_).substr(start, ends_[vertex] - start);
  }
  std::size_t size() const { return ends_.size(); }

 private:
  std::string texts_;
  std::vector<std::size_t> ends_;
};

// A coordinate read whole by the program's scanner, however long; an empty
// one is 0. Raises 13 for a text that is no number (and 6 for one too large,
// from the scanner).
double coordinate_value(std::string_view text) {
  if (text.empty()) return 0;
  const ScanResult scanned = scan_real64(text, text.size());
  if (scanned.end != text.size()) {
    raise_failure(code::kTypeMismatch, Area::kTriangles, TrianglesPlace::kFillNotANumber);
  }
  return scanned.value;
}

// What reading one vertex needs, kept from vertex to vertex.
struct Scratch {
  CoordinateTexts coordinates;
  std::string vertex;
  // The coordinates are read whole here already; the checks see the rest.
  VertexChecks checks;
};

void hold_vertex(std::string_view record, RecordReader& reader, RingCollector& rings,
                 HeldTexts& texts, Scratch& scratch) {
  scratch.checks.check_texts(reader, record);
  CoordinateTexts& coordinates = scratch.coordinates;
  split_vertex_record(record, coordinates);
  const double x = coordinate_value(coordinates.x);
  const double y = coordinate_value(coordinates.y);
  const double z = coordinate_value(coordinates.z);
  vertex_text_from_record(record, scratch.vertex);
  texts.add(scratch.vertex);
  rings.add(x, y, z, reader.record_number());
}

void write_filling(const RegionFill& fill, const HeldTexts& texts, TriangleSink& sink) {
  sink.hold_corners(texts.size());
  for (const std::array<std::uint32_t, 3>& triangle : fill.triangles) {
    sink.write_triangle({texts[triangle[0]], triangle[0]}, {texts[triangle[1]], triangle[1]},
                        {texts[triangle[2]], triangle[2]});
  }
}

void warn_of_crossing(const RingCrossing& crossing, WarningSink& warnings) {
  const auto records = [](const std::array<std::uint64_t, 2>& edge) {
    return std::to_string(edge[0]) + "-" + std::to_string(edge[1]);
  };
  warnings.warn({WarningKind::kRingsCross, crossing.first[0],
                 records(crossing.first) + " " + records(crossing.second)});
}

}  // namespace

void run_outline_fill(RecordReader& reader, TriangleSink& sink, WarningSink& warnings) {
  RingCollector rings;
  HeldTexts texts;
  Scratch scratch{{}, {}, VertexChecks(warnings)};
  try {
    // The first vertex may be an empty record, as in the fan.
    hold_vertex(next_vertex_record(reader, false), reader, rings, texts, scratch);
    for (;;) hold_vertex(next_vertex_record(reader, true), reader, rings, texts, scratch);
  } catch (const RunFailure& failure) {
    if (!is_end_of_input(failure)) throw;
    const RegionFill fill = fill_region(rings.finish());
    if (fill.crossing) warn_of_crossing(*fill.crossing, warnings);
    write_filling(fill, texts, sink);
    throw;
  }
}

}  // namespace trivert
