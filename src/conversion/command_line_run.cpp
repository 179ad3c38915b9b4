#include "conversion/command_line_run.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "console/offset_console.h"
#include "conversion/conversion.h"
#include "conversion/point_list_header.h"
#include "input/input_places.h"
#include "input/point_list_reader.h"
#include "input/record_reader.h"
#include "scene/nearest_corner_values.h"
#include "scene/obj_writer.h"
#include "scene/scene_writer.h"
#include "scene/stl_writer.h"

namespace trivert {
namespace {

// The extrusion's question, answered before it was asked.
class GivenOffset : public OffsetConsole {
 public:
  explicit GivenOffset(float offset) : offset_(offset) {}
  // The question's text is ignored, so the extrusion code runs unchanged with the number given.
  float ask_number(std::string_view) override { return offset_; }
  void show_line(std::string_view) override {}

 private:
  float offset_;
};

// The files the conversion left open: the input when the output could not
// be created, either when the closing sequence failed. The first failure of
// closing them, when the conversion had none.
std::optional<RunFailure> close_left_open(RecordSource& reader, MeshWriter& writer) {
  std::optional<RunFailure> first;
  for (ClosableFile* file : std::array<ClosableFile*, 2>{&reader, &writer}) {
    if (!file->is_open()) continue;
    try {
      file->close();
    } catch (const RunFailure& failure) {
      if (!first) first = failure;
    }
  }
  return first;
}

}  // namespace

FailureConcern concern_of(const RunFailure& failure) {
  if (failure.bypasses_trap() || failure.code() == code::kOutOfMemory) {
    return FailureConcern::kNoFile;
  }
  const FailureLocation at = failure.location();
  switch (at.area) {
    case Area::kInput:
      return at.place == static_cast<std::uint16_t>(InputPlace::kRawTextTooLong)
                 ? FailureConcern::kInputRecord
                 : FailureConcern::kInput;
    case Area::kNumbers:  // the numbers of a vertex record
      return FailureConcern::kInputRecord;
    case Area::kScene:
      return FailureConcern::kOutput;
    case Area::kConversion:
    case Area::kFailures:
    case Area::kPlatform:
      return FailureConcern::kNoFile;
  }
  return FailureConcern::kNoFile;
}

bool keeps_output(const RunFailure& stop) {
  if (is_end_of_input(stop)) return true;
  // A point list's line that is no point: the list is not what it claims to
  // be, and the old output stays.
  if (is_point_list_refusal(stop)) return false;
  const FailureConcern concern = concern_of(stop);
  return concern == FailureConcern::kInput || concern == FailureConcern::kInputRecord;
}

namespace {

// The writer of the format asked for; `values` is borrowed by the STL writer.
std::unique_ptr<MeshWriter> writer_for(MeshFormat format, Platform& platform,
                                       const RecordSource& reader, NearestCornerValues& values) {
  switch (format) {
    case MeshFormat::kScene:
      return std::make_unique<SceneWriter>(platform, reader);
    case MeshFormat::kObj:
      return std::make_unique<ObjWriter>(platform, reader);
    case MeshFormat::kStl:
      return std::make_unique<StlWriter>(platform, reader, values);
  }
  return std::make_unique<SceneWriter>(platform, reader);
}

// The reader of the list the request names: a vertex list or a point list.
std::unique_ptr<RecordSource> reader_for(const ConversionRequest& request, Platform& platform) {
  if (request.points) {
    return std::make_unique<PointListReader>(platform, point_list_header(request));
  }
  return std::make_unique<RecordReader>(platform);
}

}  // namespace

CommandLineOutcome CommandLineRun::run(const ConversionRequest& request) {
  const std::unique_ptr<RecordSource> read = reader_for(request, platform_);
  RecordSource& reader = *read;
  NearestCornerValues values;
  const std::unique_ptr<MeshWriter> made = writer_for(request.format, platform_, reader, values);
  MeshWriter& writer = *made;
  if (!request.object_name.empty()) writer.set_object_name(request.object_name);
  GivenOffset offset(request.offset.value_or(0.0F));
  CommandLineOutcome outcome;
  std::optional<RunFailure> failure =
      Conversion(reader, writer).converted([&](RecordSource& input, MeshWriter& output) {
        input.open_as_given(request.input);
        output.create_as_given(request.output);
        // OBJ and STL write values: a coordinate must be a number.
        return Conversion::Mode{request.shape, &offset, &outcome.warnings, keeps_output,
                                request.format != MeshFormat::kScene};
      });
  if (failure && !keeps_output(*failure)) writer.give_up();
  const std::optional<RunFailure> closing = close_left_open(reader, writer);
  if (!failure) failure = closing;
  if (!failure) return outcome;
  outcome.concern = concern_of(*failure);
  outcome.place = reader.record_place();
  if (request.points && is_point_list_refusal(*failure)) {
    outcome.refusal = static_cast<const PointListReader&>(reader).refusal();
  }
  outcome.failure = std::move(failure);
  return outcome;
}

}  // namespace trivert
