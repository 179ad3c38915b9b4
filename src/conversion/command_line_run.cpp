#include "conversion/command_line_run.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "conversion/conversion.h"
#include "input/input_places.h"
#include "input/record_reader.h"
#include "scene/scene_writer.h"
#include "triangles/offset_console.h"

namespace trivert {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;

// The extrusion's question, answered before it was asked.
class GivenOffset : public OffsetConsole {
 public:
  explicit GivenOffset(float offset) : offset_(offset) {}
  float ask_number(std::string_view) override { return offset_; }
  void show_line(std::string_view) override {}

 private:
  float offset_;
};

// What a failure is about, told by the subsystem that raised it.
enum class Concern { kNoFile, kInput, kInputRecord, kOutput };

constexpr std::array<Concern, 7> kConcernOfArea{
    Concern::kNoFile,       // no area 0
    Concern::kNoFile,       // conversion
    Concern::kInput,        // input: opening, reading, closing
    Concern::kInputRecord,  // triangles: the numbers of a vertex record
    Concern::kOutput,       // scene: opening, writing, closing
    Concern::kNoFile,       // failures
    Concern::kNoFile,       // platform
};

// Memory and the program's own failures concern no file, wherever they
// were met; a record too long is the input's record.
Concern concern_of(const RunFailure& failure) {
  if (failure.bypasses_trap() || failure.code() == code::kOutOfMemory) return Concern::kNoFile;
  const FailureLocation at = failure.location();
  if (at.area == Area::kInput &&
      at.place == static_cast<std::uint16_t>(InputPlace::kRawTextTooLong)) {
    return Concern::kInputRecord;
  }
  const auto area = static_cast<std::size_t>(at.area);
  return area < kConcernOfArea.size() ? kConcernOfArea[area] : Concern::kNoFile;
}

std::string failure_line(const RunFailure& failure, const ConversionRequest& request,
                         std::uint64_t record) {
  std::string line = "trivert: ";
  const Concern concern = concern_of(failure);
  if (concern == Concern::kOutput) line += request.output + ": ";
  if (concern == Concern::kInput) line += request.input + ": ";
  if (concern == Concern::kInputRecord) {
    line += request.input + ":" + std::to_string(record) + ": ";
  }
  return line + failure.what() + "\n";
}

// The files the conversion left open: the input when the output could not
// be created, either when the closing sequence failed. The first failure of
// closing them, when the conversion had none.
std::optional<RunFailure> close_left_open(RecordReader& reader, MeshWriter& writer) {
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

void CommandLineRun::run(const ConversionRequest& request) {
  RecordReader reader(platform_);
  SceneWriter writer(platform_, reader);
  if (!request.object_name.empty()) writer.set_object_name(request.object_name);
  GivenOffset offset(request.offset.value_or(0.0F));
  std::optional<RunFailure> failure =
      Conversion(reader, writer).converted([&](RecordReader& input, MeshWriter& output) {
        input.open_as_given(request.input);
        output.create_as_given(request.output);
        return Conversion::Mode{request.offset.has_value(), &offset};
      });
  const std::optional<RunFailure> closing = close_left_open(reader, writer);
  if (!failure) failure = closing;
  if (!failure) platform_.process().exit(kSuccess);
  platform_.streams().write_error(failure_line(*failure, request, reader.record_number()));
  platform_.process().exit(kFailure);
  std::abort();  // exit() never comes back; the compiler cannot see through the call
}

}  // namespace trivert
