#pragma once

#include "failures/warnings.h"
#include "input/record_reader.h"
#include "scene/triangle_sink.h"

namespace trivert {

// Covers the polygon of every vertex record with a fan of triangles around
// its first vertex, writing each triangle as soon as its third corner is read:
// n vertex records give n - 2 triangles. The vertices are numbered from 0 in
// the order read, the first one being the anchor. Reads until the reader raises, so it
// leaves only by a failure (ordinarily 62, the end of the input).
[[noreturn]] void run_polygon_fan(RecordReader& reader, TriangleSink& writer);

// The same fan, with what looks wrong said to `warnings` (VertexChecks for
// each record, kEqualVertices, and at the end of the input FanFolds'
// decision); the triangles are the same. The values kept are those of the
// anchor and the last two vertices.
[[noreturn]] void run_polygon_fan(RecordReader& reader, TriangleSink& writer,
                                  WarningSink& warnings);

}  // namespace trivert
