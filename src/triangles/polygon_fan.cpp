#include "triangles/polygon_fan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "filling/rings.h"
#include "input/vertex_text.h"
#include "triangles/checked_mode.h"
#include "triangles/fan_folds.h"
#include "triangles/vertex_checks.h"

namespace trivert {
namespace {

// The fan as the dialogue runs it: nothing looked at, so the record's texts
// serve its vertex text alone.
struct Unchecked {
  static void read(const RecordSource&, const std::string& record, std::size_t, std::string& text) {
    vertex_text_from_record(record, text);
  }
  void triangle(std::size_t, std::size_t, TextPosition) {}
};

// What the command line looks at while the fan streams: each record's texts
// and values, a vertex equal to the one before it, and the turn of each
// triangle. The anchor's values and those of the last two vertices are all
// it keeps.
class Checked {
 public:
  Checked(WarningSink& sink, bool whole_numbers) : checks_(sink, whole_numbers) {}

  // The record is cut once for its vertex text and its checks. `slot` 2 is
  // the anchor, 0 and 1 the previous and current vertex.
  void read(const RecordSource& reader, const std::string& record, std::size_t slot,
            std::string& text) {
    const VertexRecordTexts texts = vertex_record_texts(record);
    vertex(reader, texts, slot);
    vertex_text_from_texts(texts, text);
  }

  void vertex(const RecordSource& reader, const VertexRecordTexts& texts, std::size_t slot) {
    const std::array<double, 3>& values = checks_.check(reader, texts);
    // Texts that are no numbers were named already; their values say nothing.
    if (last_numbers_ && checks_.numbers() && repeats_vertex_before(values, values_[last_])) {
      checks_.sink().warn({WarningKind::kEqualVertices, reader.record_place(), {}});
    }
    values_[slot] = values;
    last_ = slot;
    last_numbers_ = checks_.numbers();
  }

  void triangle(std::size_t previous, std::size_t current, TextPosition place) {
    folds_.add(values_[2], values_[previous], values_[current], place);
  }

  void finish() const { folds_.finish(checks_.sink()); }

 private:
  VertexChecks checks_;
  std::array<FanFolds::Point, 3> values_{};
  std::size_t last_ = 0;
  bool last_numbers_ = false;  // no vertex before the anchor
  FanFolds folds_;
};

constexpr std::size_t kAnchorSlot = 2;

// The next vertex into `slot`; false at the end of the input. Kept inline in
// the fan's loop, which runs it once a vertex.
template <class Checks>
[[gnu::always_inline]] inline bool read_vertex(RecordSource& reader, bool skip_empty,
                                               Checks& checks, std::size_t slot,
                                               std::string& text) {
  const std::string* record = next_vertex_record(reader, skip_empty);
  if (record == nullptr) return false;
  checks.read(reader, *record, slot, text);
  return true;
}

template <class Checks>
void fan(RecordSource& reader, TriangleSink& writer, Checks& checks) {
  std::string anchor;
  // The previous and the current vertex take turns in two texts, so that
  // moving on is a change of index rather than of text.
  std::array<std::string, 2> texts;
  std::array<std::uint64_t, 2> numbers{1, 2};
  std::size_t previous = 0;
  // The first vertex may be an empty record; every later one may not.
  if (!read_vertex(reader, false, checks, kAnchorSlot, anchor)) return;
  if (!read_vertex(reader, true, checks, previous, texts[previous])) return;
  for (;;) {
    const std::size_t current = 1 - previous;
    if (!read_vertex(reader, true, checks, current, texts[current])) return;
    writer.write_triangle({anchor, 0}, {texts[previous], numbers[previous]},
                          {texts[current], numbers[current]});
    checks.triangle(previous, current, reader.record_place());
    numbers[previous] = numbers[current] + 1;
    previous = current;
  }
}

}  // namespace

void run_polygon_fan(RecordSource& reader, TriangleSink& writer, WarningSink* warnings,
                     bool whole_numbers) {
  run_with_checks<Unchecked, Checked>(warnings, whole_numbers,
                                      [&](auto& checks) { fan(reader, writer, checks); });
}

}  // namespace trivert
