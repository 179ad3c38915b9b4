#include "conversion/conversion_run.h"

#include <array>
#include <string>
#include <string_view>

#include "console/console_dialogue.h"
#include "conversion/conversion.h"
#include "conversion/version.h"
#include "failures/program_end.h"
#include "input/record_reader.h"
#include "scene/scene_writer.h"

namespace trivert {
namespace {

constexpr int kBannerColour = 3;
constexpr int kTextColour = 7;

// The banner's frame is 58 columns wide; the version line is made from the
// version the build gives.
constexpr std::array<std::string_view, 10> kBanner{
    "/--------------------------------------------------------\\",
    "| TRIVERT                                                |",
    "|--------------------------------------------------------|",
    {},  // the version line
    "|--------------------------------------------------------|",
    "| This program Makes PV Ray Tracer Compatible Triangle   |",
    "| Data Files from VersaCAD Complex Polygon or Extrusion  |",
    "| ASCII Files created using the TRIVERT.MAC macro        |",
    "| (or compatible ASCII input files)                      |",
    "\\--------------------------------------------------------/",
};

std::string version_line() {
  std::string line = "| Version " + std::string(kVersion);
  line.resize(kBanner[0].size() - 1, ' ');
  return line + "|";
}

// Only the exact one-letter answer counts: "yes" or an empty answer gives the fan.
bool selects_extrusion(const std::string& answer) { return answer == "y" || answer == "Y"; }

}  // namespace

// Everything the run owns, in the order it is made.
struct ConversionRun::Resources {
  explicit Resources(Platform& platform)
      : end(platform), console(platform, end), reader(platform), writer(platform, reader) {
    // Tracking order is closing order: an ending closes the input before the output.
    end.track(reader);
    end.track(writer);
    writer.attach_console(console);
  }
  ProgramEnd end;
  ConsoleDialogue console;
  RecordReader reader;
  SceneWriter writer;
};

void ConversionRun::run() {
  Resources resources(platform_);
  if (const std::optional<RunFailure> failure = converted(resources)) {
    // Neither report returns, so the completion line below is reached only when no failure came
    // back. A break is sorted out first because it ends with status 130 instead of 1.
    if (failure->is_break()) resources.end.report_break();
    resources.end.report_untrapped_failure(*failure);
  }
  resources.console.show_line("Conversion Complete");
  resources.end.end_run(RunEnding::kNormal);
}

// The dialogue's answers open the files: the screen and the questions come
// first, inside the conversion, so that a failure there is reported as one
// of the opening's.
std::optional<RunFailure> ConversionRun::converted(Resources& resources) {
  ConsoleDialogue& console = resources.console;
  return Conversion(resources.reader, resources.writer)
      .converted([&](RecordSource&, MeshWriter& writer) {
        console.clear_screen();
        show_banner(console);
        const Answers answers = ask_questions(console);
        resources.reader.open(answers.input_name);
        writer.create(answers.output_name);
        using Shape = Conversion::Mode::Shape;
        return Conversion::Mode{selects_extrusion(answers.extrusion) ? Shape::kWalls : Shape::kFan,
                                &console};
      });
}

void ConversionRun::show_banner(ConsoleDialogue& console) {
  console.set_text_colour(kBannerColour);
  const std::string version = version_line();
  for (std::string_view line : kBanner) console.show_line(line.empty() ? version : line);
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

}  // namespace trivert
