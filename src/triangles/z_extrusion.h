#pragma once

#include "failures/warnings.h"
#include "input/record_source.h"
#include "scene/triangle_sink.h"

namespace trivert {

// Writes the side walls of the outline moved along Z by `offset`: for each
// pair of consecutive vertex records two triangles, (bottom previous, bottom
// current, top previous) and (bottom current, top current, top previous). A
// top corner keeps the bottom X and Y texts; its Z is the bottom Z plus the
// offset in number notation. The k-th vertex read (from 0) is vertex 2k at
// the bottom and 2k + 1 at the top. Returns at the end of the input; raises 6
// or 13 from a Z text and what the reader and the sink raise. Given
// `warnings`, what looks wrong is said there (VertexChecks for each record,
// kEqualVertices, and at the end of the input kOpenOutline when an outline of
// three or more vertices does not end where it began), keeping the values of
// the first and the last vertex; the triangles are the same; with
// `whole_numbers`, a coordinate that is no number raises 13 or 6
// (VertexChecks). Without, nothing is looked at.
void run_z_extrusion(float offset, RecordSource& reader, TriangleSink& writer,
                     WarningSink* warnings = nullptr, bool whole_numbers = false);

}  // namespace trivert
