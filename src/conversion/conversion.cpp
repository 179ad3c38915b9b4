#include "conversion/conversion.h"

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "console/offset_console.h"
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

// The extrusion's one question, and the empty line after it. Raises 62 when
// redirected answers run out.
float ask_offset(OffsetConsole& console) {
  const float offset = console.ask_number("Enter Z Extrusion Value ");
  console.show_line("");
  return offset;
}

}  // namespace

std::optional<RunFailure> Conversion::converted(const Opening& opening) {
  std::optional<RunFailure> stop;
  std::optional<RunFailure> later;
  try {
    const Mode mode = opening(reader_, writer_);
    trap_.arm([&](const RunFailure& caught) {
      stop = caught;
      if (mode.keeps_output != nullptr && !mode.keeps_output(caught)) writer_.give_up();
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
  UnsaidWarnings unsaid;
  WarningSink& warnings = mode.warnings != nullptr ? *mode.warnings : unsaid;
  if (mode.warnings != nullptr) reader_.watch_line_ends(mode.warnings);
  copy_header(warnings);
  writer_.begin_object();
  run_mode(mode, warnings);
  if (writer_.triangles_written() == 0) {
    warnings.warn({WarningKind::kNoTriangle, {}, std::string(shape_name(mode.shape))});
  }
  // The mode has read the input to its end: the ordinary ending, through the
  // trap and the closing sequence as every other one.
  throw RecordReader::end_of_input();
}

// A comma in a header line makes its rest a header record of its own: said
// once a line, at the first comma.
void Conversion::copy_header(WarningSink& warnings) {
  try {
    for (int i = 0; i < kHeaderRecords; ++i) {
      writer_.copy_header_record(reader_.read_record());
      if (reader_.ends_at_comma() && !reader_.follows_comma()) {
        warnings.warn({WarningKind::kCommaInHeader, reader_.record_place(), {}});
      }
    }
  } catch (const RunFailure& failure) {
    if (is_end_of_input(failure)) {
      warnings.warn(
          {WarningKind::kNoTriangle, {}, "header " + std::to_string(reader_.record_number() - 1)});
    }
    throw;
  }
}

// One mode, to the end of the input. The streaming modes look only when
// there is somewhere to say it (not in the dialogue); the holding modes
// always look.
void Conversion::run_mode(const Mode& mode, WarningSink& warnings) {
  WarningSink* said = mode.warnings;
  switch (mode.shape) {
    case Mode::Shape::kFan:
      run_polygon_fan(reader_, writer_, said, mode.whole_numbers);
      return;
    case Mode::Shape::kWalls:
      run_z_extrusion(ask_offset(*mode.offset), reader_, writer_, said, mode.whole_numbers);
      return;
    case Mode::Shape::kFilling:
      run_outline_fill(reader_, writer_, warnings);
      return;
    case Mode::Shape::kSolid:
      run_closed_solid(ask_offset(*mode.offset), reader_, writer_, warnings);
      return;
  }
}

void Conversion::close() {
  writer_.end_object();
  reader_.close();
  writer_.close();
}

}  // namespace trivert
