#pragma once

#include "failures/warnings.h"
#include "input/record_source.h"
#include "scene/triangle_sink.h"

namespace trivert {

// The closed solid between the outline and its copy moved along Z by
// `offset` (never 0: the front door refuses it). Reads every
// vertex record as the walls do and writes once the input has ended:
//   - a wall on each stretch of the region's boundary (fill_region, in the
//     XY plane), two triangles each with the walls' corner texts, in the
//     rings' order; stretches that rings share bound nothing and get none;
//   - a bottom cap and a top cap, each the filling of the region, the
//     bottom with the vertex texts, the top with the top corners' texts
//     (TopZ), so that walls and caps meet on identical corners.
// Every face turns outward (counterclockwise seen from outside), whatever the
// rings' directions and the offset's sign, and every edge is run as often
// each way. The k-th vertex read (from 0) is corner 2k at the bottom and
// 2k + 1 at the top, and the corners the filling made at crossings follow
// them, all held (hold_corners). Each bottom corner keeps its own Z, so an
// outline that does not lie in one plane gives a closed solid with caps
// that are not flat. Rings that cross are warned of
// (WarningKind::kRingsCross). Returns at the end of the input, once the
// triangles are written; raises 13 or 6 for a coordinate of the record just
// read (or its top Z), what the reader and the sink raise, and
// std::bad_alloc.
void run_closed_solid(float offset, RecordSource& reader, TriangleSink& sink,
                      WarningSink& warnings);

}  // namespace trivert
