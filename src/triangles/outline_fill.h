#pragma once

#include "failures/warnings.h"
#include "input/record_source.h"
#include "scene/triangle_sink.h"

namespace trivert {

// Fills the region the outline's rings enclose, with triangles whose corners
// are the input vertices (fill_region): reads every vertex record as the fan
// does, keeping each vertex's text and its values, and writes the triangles
// once the input has ended, each corner with the vertex text the fan would
// write and the vertex's place in the input as its number. Every coordinate
// must be a number the program's scanner reads whole, however long its text
// (an empty one is 0). Rings that touch are filled with no warning; rings
// that cross get corners made at the crossings, written after the input's
// vertices, and are warned of (WarningKind::kRingsCross). Returns at the end of the input,
// once the triangles are written; raises 13 "Type mismatch" or 6 "Overflow"
// for a coordinate of the record just read, what the reader and the sink
// raise, and std::bad_alloc. Holds the whole outline: memory grows
// with the vertices.
void run_outline_fill(RecordSource& reader, TriangleSink& sink, WarningSink& warnings);

}  // namespace trivert
