#include "conversion/conversion.h"

#include <cstdint>
#include <new>

#include "conversion/conversion_places.h"
#include "failures/warnings.h"
#include "input/record_reader.h"
#include "scene/mesh_writer.h"
#include "triangles/closed_solid.h"
#include "triangles/outline_fill.h"
#include "triangles/polygon_fan.h"
#include "triangles/z_extrusion.h"

namespace trivert {
namespace {

constexpr int kHeaderRecords = 7;

// An allocation that failed outside the conversion's guard: in the dialogue,
// while opening or in the closing sequence.
RunFailure out_of_memory() {
  return RunFailure(
      code::kOutOfMemory,
      {Area::kConversion, static_cast<std::uint16_t>(ConversionPlace::kMemoryRanOut)});
}

}  // namespace

std::optional<RunFailure> Conversion::converted(const Opening& opening) {
  std::optional<RunFailure> stop;
  std::optional<RunFailure> later;
  try {
    const Mode mode = opening(reader_, writer_);
    trap_.arm([&](const RunFailure& caught) {
      stop = caught;
      close();
    });
    trap_.guard([&] { convert(mode); });
  } catch (const RunFailure& failure) {
    later = failure;
  } catch (const std::bad_alloc&) {
    later = out_of_memory();
  }
  if (stop && !is_end_of_input(*stop)) return stop;
  return later;
}

void Conversion::convert(const Mode& mode) {
  for (int i = 0; i < kHeaderRecords; ++i) writer_.copy_header_record(reader_.read_record());
  writer_.begin_object();
  UnsaidWarnings unsaid;
  WarningSink& warnings = mode.warnings != nullptr ? *mode.warnings : unsaid;
  switch (mode.shape) {
    case Mode::Shape::kFan:
      run_polygon_fan(reader_, writer_);
    case Mode::Shape::kWalls:
      run_z_extrusion(*mode.offset, reader_, writer_);
    case Mode::Shape::kFilling:
      run_outline_fill(reader_, writer_, warnings);
    case Mode::Shape::kSolid:
      run_closed_solid(*mode.offset, reader_, writer_, warnings);
  }
}

void Conversion::close() {
  writer_.end_object();
  reader_.close();
  writer_.close();
}

}  // namespace trivert
