#pragma once

#include "failures/warnings.h"
#include "input/record_source.h"
#include "scene/triangle_sink.h"

namespace trivert {

// Covers the polygon of every vertex record with a fan of triangles around
// its first vertex, writing each triangle as soon as its third corner is read:
// n vertex records give n - 2 triangles. The vertices are numbered from 0 in
// the order read, the first one being the anchor. Returns at the end of the
// input; raises what the reader, the vertex texts and the sink raise. Given
// `warnings`, what looks wrong is said there (VertexChecks for each record,
// kEqualVertices, and at the end of the input FanFolds' decision), keeping
// the values of the anchor and the last two vertices; the triangles are the
// same; with `whole_numbers`, a coordinate that is no number raises 13 or 6
// (VertexChecks). Without, nothing is looked at.
void run_polygon_fan(RecordSource& reader, TriangleSink& writer, WarningSink* warnings = nullptr,
                     bool whole_numbers = false);

}  // namespace trivert
