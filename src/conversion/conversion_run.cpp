#include "conversion/conversion_run.h"

#include <array>
#include <cstdint>
#include <new>
#include <string_view>

#include "conversion/console_dialogue.h"
#include "conversion/conversion_places.h"
#include "failures/failure_trap.h"
#include "failures/program_end.h"
#include "input/record_reader.h"
#include "scene/scene_writer.h"
#include "triangles/polygon_fan.h"
#include "triangles/z_extrusion.h"

namespace trivert {
namespace {

constexpr int kBannerColour = 3;
constexpr int kTextColour = 7;
constexpr int kHeaderRecords = 7;

constexpr std::array<std::string_view, 10> kBanner{
    "/--------------------------------------------------------\\",
    "| TRIVERT                                                |",
    "|--------------------------------------------------------|",
    "| Version 2.0                                            |",
    "|--------------------------------------------------------|",
    "| This program Makes PV Ray Tracer Compatible Triangle   |",
    "| Data Files from VersaCAD Complex Polygon or Extrusion  |",
    "| ASCII Files created using the TRIVERT.MAC macro        |",
    "| (or compatible ASCII input files)                      |",
    "\\--------------------------------------------------------/",
};

// The ordinary end of a conversion: the reader found no input left.
bool is_end_of_input(const RunFailure& failure) {
  return failure.code() == code::kInputPastEndOfFile && failure.location().area == Area::kInput;
}

bool selects_extrusion(const std::string& answer) { return answer == "y" || answer == "Y"; }

// An allocation that failed outside the conversion's guard: in the dialogue,
// while opening or in the closing sequence.
RunFailure out_of_memory() {
  return RunFailure(
      code::kOutOfMemory,
      {Area::kConversion, static_cast<std::uint16_t>(ConversionPlace::kMemoryRanOut)});
}

}  // namespace

// Everything the run owns, in the order it is made.
struct ConversionRun::Resources {
  explicit Resources(Platform& platform)
      : end(platform), console(platform, end), reader(platform), writer(platform, reader) {
    end.track(reader);
    end.track(writer);
    writer.attach_console(console);
  }
  ProgramEnd end;
  ConsoleDialogue console;
  RecordReader reader;
  SceneWriter writer;
  FailureTrap trap;
};

void ConversionRun::run() {
  Resources resources(platform_);
  if (const std::optional<RunFailure> failure = converted(resources)) {
    resources.end.report_untrapped_failure(*failure);
  }
  resources.console.show_line("Conversion Complete");
  resources.end.end_run(RunEnding::kNormal);
}

// The one decision on what the report names: the failure that stopped the
// conversion, unless that was the ordinary end of the input; else the
// failure that came after it (in the dialogue, the opening or the closing
// sequence), if any.
std::optional<RunFailure> ConversionRun::converted(Resources& resources) {
  std::optional<RunFailure> stop;
  std::optional<RunFailure> later;
  try {
    resources.console.clear_screen();
    show_banner(resources.console);
    const Answers answers = ask_questions(resources.console);
    resources.reader.open(answers.input_name);
    resources.writer.create(answers.output_name);
    resources.trap.arm([&](const RunFailure& caught) {
      stop = caught;
      close(resources);
    });
    resources.trap.guard([&] { convert(resources, answers); });
  } catch (const RunFailure& failure) {
    later = failure;
  } catch (const std::bad_alloc&) {
    later = out_of_memory();
  }
  if (stop && !is_end_of_input(*stop)) return stop;
  return later;
}

void ConversionRun::show_banner(ConsoleDialogue& console) {
  console.set_text_colour(kBannerColour);
  for (std::string_view line : kBanner) console.show_line(line);
  console.set_text_colour(kTextColour);
  console.show_line("");
}

ConversionRun::Answers ConversionRun::ask_questions(ConsoleDialogue& console) {
  Answers answers;
  answers.input_name = console.ask_text("Input  Filename ");
  answers.output_name = console.ask_text("Output Filename ");
  console.show_line("");
  answers.extrusion = console.ask_text("Is the data file a Z Axis Extrusion (y/n) ");
  console.show_line("");
  return answers;
}

void ConversionRun::convert(Resources& resources, const Answers& answers) {
  for (int i = 0; i < kHeaderRecords; ++i) {
    resources.writer.copy_header_record(resources.reader.read_record());
  }
  resources.writer.write_scene_header();
  if (selects_extrusion(answers.extrusion)) {
    run_z_extrusion(resources.console, resources.reader, resources.writer);
  }
  run_polygon_fan(resources.reader, resources.writer);
}

void ConversionRun::close(Resources& resources) {
  resources.writer.write_closing_block();
  resources.reader.close();
  resources.writer.close();
}

}  // namespace trivert
