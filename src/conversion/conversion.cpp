#include "conversion/conversion.h"

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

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

// Passes warnings on, noting whether the rings were said to cross: a filling
// of crossing rings may hold no triangle, and that is said already.
class NotedWarnings : public WarningSink {
 public:
  explicit NotedWarnings(WarningSink& to) : to_(to) {}
  void warn(Warning warning) override {
    if (warning.kind == WarningKind::kRingsCross) crossing_ = true;
    to_.warn(std::move(warning));
  }
  bool crossing() const { return crossing_; }

 private:
  WarningSink& to_;
  bool crossing_ = false;
};

// The words of a mode that got too few vertices.
constexpr std::string_view shape_name(Conversion::Mode::Shape shape) {
  switch (shape) {
    case Conversion::Mode::Shape::kFan:
      return "fan";
    case Conversion::Mode::Shape::kWalls:
      return "walls";
    case Conversion::Mode::Shape::kFilling:
      return "fill";
    case Conversion::Mode::Shape::kSolid:
      return "solid";
  }
  return "fan";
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

// The command line's conversion looks at its input as it goes (the sink in
// the mode); the dialogue's looks at nothing. The same calls reach the writer
// in the same order either way.
void Conversion::convert(const Mode& mode) {
  const bool checked = mode.warnings != nullptr;
  UnsaidWarnings unsaid;
  NotedWarnings warnings(checked ? *mode.warnings : unsaid);
  if (checked) reader_.watch_line_ends(mode.warnings);
  try {
    for (int i = 0; i < kHeaderRecords; ++i) writer_.copy_header_record(reader_.read_record());
  } catch (const RunFailure& failure) {
    if (is_end_of_input(failure)) {
      warnings.warn(
          {WarningKind::kNoTriangle, 0, "header " + std::to_string(reader_.record_number() - 1)});
    }
    throw;
  }
  writer_.begin_object();
  WarningSink* said = checked ? &warnings : nullptr;
  try {
    switch (mode.shape) {
      case Mode::Shape::kFan:
        run_polygon_fan(reader_, writer_, said);
      case Mode::Shape::kWalls:
        run_z_extrusion(*mode.offset, reader_, writer_, said);
      case Mode::Shape::kFilling:
        run_outline_fill(reader_, writer_, warnings);
      case Mode::Shape::kSolid:
        run_closed_solid(*mode.offset, reader_, writer_, warnings);
    }
  } catch (const RunFailure& failure) {
    if (checked && is_end_of_input(failure) && writer_.triangles_written() == 0 &&
        !warnings.crossing()) {
      warnings.warn({WarningKind::kNoTriangle, 0, std::string(shape_name(mode.shape))});
    }
    throw;
  }
}

void Conversion::close() {
  writer_.end_object();
  reader_.close();
  writer_.close();
}

}  // namespace trivert
