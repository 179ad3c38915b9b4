#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "failures/warnings.h"
#include "filling/compact_numbers.h"
#include "filling/plane_point.h"
#include "filling/region_fill.h"
#include "filling/rings.h"
#include "input/record_source.h"
#include "input/vertex_text.h"

namespace trivert {

// What the modes that hold a whole outline before they write (the filling,
// the solid) share: reading every vertex record, the texts they keep, the
// values read from them and as written, the corners the filling makes, and
// the warning of rings that cross.

// Every vertex text back to back in one buffer, so that a vertex costs its
// text and one offset rather than a string of its own. Raises only
// std::bad_alloc.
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
  CompactNumbers ends_;
};

// One vertex record as a holding mode keeps it: the formatted coordinate
// texts, the vertex text the fan writes, the three values, and the values
// as written (a plain decimal by its digits, any other text by its value),
// with whether any of these differs from its value.
struct HeldVertex {
  CoordinateTexts coordinates;
  std::string text;
  double x = 0;
  double y = 0;
  double z = 0;
  std::array<WrittenValue, 3> written{};
  bool inexact = false;
};

// Reads the values of a record cut already into `vertex`: x, y, z, written
// and inexact, each coordinate as read_whole_number reads it (a plain
// decimal the quick way, the same value). Raises what that raises, for the
// record just read.
void read_held_values(const VertexRecordTexts& texts, HeldVertex& vertex);
// The values, the coordinate texts and the vertex text of a record cut
// already into `vertex` (its storage reused). Raises as read_held_values.
void read_held_vertex(const VertexRecordTexts& texts, HeldVertex& vertex);

// The vertex of a corner the filling made at `position` (x, y, z): each
// value as the shortest decimal text the scanner reads back as it, then
// read as read_held_vertex reads a record of those texts. Raises only
// std::bad_alloc.
void read_made_vertex(const std::array<double, 3>& position, HeldVertex& vertex);

// Gives the vertex to the rings, with its values as written when they
// differ from the values. Raises only std::bad_alloc.
void add_held_vertex(const HeldVertex& vertex, std::uint64_t record, RingCollector& rings);

// Gives every vertex record to `hold`, up to the end of the input. The first
// record may be an empty one when `first_may_be_empty` (as in the fan); else
// empty records are passed over everywhere (as in the walls). Raises what
// the reader and `hold` raise.
void hold_until_end(RecordSource& reader, bool first_may_be_empty,
                    const std::function<void(std::string_view record)>& hold);

// The warning that the rings cross (WarningKind::kRingsCross), at the first
// edge's line, with the lines of both edges (the holding modes give the
// rings the line of each corner's record), when the filling found a
// crossing.
void warn_of_crossing(const RegionFill& fill, WarningSink& warnings);

}  // namespace trivert
