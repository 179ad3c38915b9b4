#pragma once

#include <optional>
#include <string>

#include "failures/run_failure.h"
#include "platform/platform.h"

namespace trivert {

class ConsoleDialogue;
class ProgramEnd;
class RecordReader;
class SceneWriter;

// One start of the program: the banner, the three questions, opening both
// files, the header copy, one conversion mode and the closing sequence.
// Once both files are open the first failure of any kind ends the conversion
// through the closing sequence. That shows "Conversion Complete" when the
// failure was the ordinary end of the input; for any other failure it shows
// that failure's report instead. A failure before the files are open, or in
// the closing sequence, ends the run with the report. An allocation that
// fails anywhere in the run is the failure 7 "Out of memory".
class ConversionRun {
 public:
  explicit ConversionRun(Platform& platform) : platform_(platform) {}

  // Performs the whole run; ends the process and never returns.
  [[noreturn]] void run();

 private:
  struct Answers {
    std::string input_name;
    std::string output_name;
    std::string extrusion = "n";
  };
  struct Resources;

  void show_banner(ConsoleDialogue& console);
  Answers ask_questions(ConsoleDialogue& console);
  // Everything up to the end of the closing sequence (Conversion); gives
  // the failure the report must name, none after the ordinary end of input.
  std::optional<RunFailure> converted(Resources& resources);

  Platform& platform_;
};

}  // namespace trivert
