#include "triangles/z_extrusion.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "filling/rings.h"
#include "input/vertex_text.h"
#include "triangles/checked_mode.h"
#include "triangles/top_corner.h"
#include "triangles/vertex_checks.h"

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
// Y texts and Z moved by the offset. The checks see the record, cut once for
// both; they judge it once its corners stand, so a record whose top Z fails
// says nothing first.
// False at the end of the input.
template <class Checks>
bool read_corners(RecordSource& reader, TopZ& top_z, CoordinateTexts& coordinates, Corners& corners,
                  Checks& checks) {
  const std::string* record = next_vertex_record(reader, true);
  if (record == nullptr) return false;
  const VertexRecordTexts texts = vertex_record_texts(*record);
  vertex_text_from_texts(texts, coordinates, corners.bottom);
  checks.make_top(texts, top_z, coordinates, corners.top);
  checks.vertex(reader, texts);
  return true;
}

template <class Checks>
void walls(float offset, RecordSource& reader, TriangleSink& writer, Checks& checks) {
  TopZ top_z(offset);
  checks.watch(top_z, reader);
  CoordinateTexts coordinates;
  // The previous and the current vertex take turns in two pairs of texts.
  std::array<Corners, 2> corners;
  std::size_t previous = 0;
  if (!read_corners(reader, top_z, coordinates, corners[previous], checks)) return;
  for (;;) {
    const std::size_t current = 1 - previous;
    if (!read_corners(reader, top_z, coordinates, corners[current], checks)) return;
    const Corners& before = corners[previous];
    Corners& now = corners[current];
    now.number = before.number + 1;
    writer.write_triangle(before.bottom_corner(), now.bottom_corner(), before.top_corner());
    writer.write_triangle(now.bottom_corner(), now.top_corner(), before.top_corner());
    previous = current;
  }
}

// The walls as the dialogue stands them: nothing looked at.
struct Unchecked {
  static void make_top(const VertexRecordTexts&, TopZ& top_z, CoordinateTexts& coordinates,
                       std::string& top) {
    make_top_text(top_z, coordinates, top);
  }
  void vertex(const RecordSource&, const VertexRecordTexts&) {}
  static void watch(TopZ&, const RecordSource&) {}
};

// What the command line looks at while the walls stream: each record's texts
// and values, a vertex equal to the one before it (a wall of no area), and at
// the end whether the outline came back to its first corner. The first and
// the last vertex's values are all it keeps.
class Checked {
 public:
  Checked(WarningSink& sink, bool whole_numbers) : checks_(sink, whole_numbers) {}

  // The checks read the coordinates first, so that a plain Z is read once
  // for them and for the top corner.
  void make_top(const VertexRecordTexts& texts, TopZ& top_z, CoordinateTexts& coordinates,
                std::string& top) {
    const double z = checks_.read(texts)[2];
    make_top_text(top_z, coordinates, top,
                  checks_.plain_z() ? std::optional<double>(z) : std::nullopt);
  }

  // The top Z's height is said as the walls stand.
  void watch(TopZ& top_z, const RecordSource& reader) {
    top_z.watch_heights(checks_.sink(), reader, false);
  }

  void vertex(const RecordSource& reader, const VertexRecordTexts& texts) {
    const std::array<double, 3>& values = checks_.judge(reader, texts);
    const bool numbers = checks_.numbers();
    if (count_ > 0 && numbers && last_numbers_ && repeats_vertex_before(values, last_)) {
      checks_.sink().warn({WarningKind::kEqualVertices, reader.record_place(), {}});
    }
    if (count_ == 0) first_ = values;
    last_ = values;
    last_numbers_ = numbers;
    last_place_ = reader.record_place();
    ++count_;
  }

  // Two vertices make one wall and nothing to close.
  void finish() const {
    if (count_ >= 3 && last_ != first_) {
      checks_.sink().warn({WarningKind::kOpenOutline, last_place_, {}});
    }
  }

 private:
  VertexChecks checks_;
  std::array<double, 3> first_{};
  std::array<double, 3> last_{};
  bool last_numbers_ = false;
  TextPosition last_place_;
  std::uint64_t count_ = 0;
};

}  // namespace

void run_z_extrusion(float offset, RecordSource& reader, TriangleSink& writer,
                     WarningSink* warnings, bool whole_numbers) {
  run_with_checks<Unchecked, Checked>(warnings, whole_numbers,
                                      [&](auto& checks) { walls(offset, reader, writer, checks); });
}

}  // namespace trivert
