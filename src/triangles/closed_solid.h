#pragma once

#include "failures/warnings.h"
#include "input/record_source.h"
#include "scene/triangle_sink.h"

namespace trivert {

// The closed solid between the outline and its copy moved along Z by
// `offset` (never 0: the front door refuses it). Reads every
// vertex record as the walls do and writes once the input has ended:
//   - the walls of every ring (RingCollector, in the XY plane), closing wall
//     included, two triangles per ring edge with the walls' corner texts;
//   - a bottom cap and a top cap, each the filling of the region the rings
//     enclose (fill_region), the bottom with the vertex texts, the top with
//     the top corners' texts (TopZ), so that walls and caps meet on
//     identical corners.
// Every face turns outward (counterclockwise seen from outside), whatever the
// rings' directions and the offset's sign, and every edge is run once each
// way. The k-th vertex read (from 0) is corner 2k at the bottom and 2k + 1
// at the top, all held (hold_corners). Each bottom corner keeps its own Z,
// so an outline that does not lie in one plane gives a closed solid with
// caps that are not flat. Rings that cross are written as well as they can
// be and warned of (WarningKind::kRingsCross). Returns at the end of the
// input, once the triangles are written; raises 13 or 6 for a coordinate of
// the record just read (or its top Z), what the reader and the sink raise,
// and std::bad_alloc.
void run_closed_solid(float offset, RecordSource& reader, TriangleSink& sink,
                      WarningSink& warnings);

}  // namespace trivert
