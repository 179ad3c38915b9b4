#pragma once

#include <cstdint>
#include <optional>

#include "conversion/conversion_request.h"
#include "failures/run_failure.h"
#include "failures/warnings.h"
#include "input/point_list_reader.h"
#include "platform/platform.h"

namespace trivert {

// Which of the request's files a failure concerns, told by where it was
// raised (concern_of).
enum class FailureConcern { kNoFile, kInput, kInputRecord, kOutput };

// How a command-line conversion ended: no failure after a normal end, else
// the failure the conversion reports, what it concerns and, for kInputRecord,
// where the record starts.
struct CommandLineOutcome {
  std::optional<RunFailure> failure;
  FailureConcern concern = FailureConcern::kNoFile;
  TextPosition place;
  // For a point list's line that is not a point: what and where.
  std::optional<PointRefusal> refusal;
  // What the conversion found likely wrong in its input: the first few in
  // the order found, and every one counted.
  WarningTally warnings;
};

// The file a failure concerns, from the area that raised it: memory and the
// program's own failures concern no file wherever they were met, and a record
// too long is the input's record.
FailureConcern concern_of(const RunFailure& failure);

// Whether the output of a conversion stopped by `stop` replaces the old
// output: after the end of the input or a failure in it (its scene closed as
// ever, the exit status telling which); not after a failure of the output,
// of memory or of the program itself, nor after a point list's line that is
// no point.
bool keeps_output(const RunFailure& stop);

// One conversion with its answers taken from the command line: the same
// conversion as the dialogue's (Conversion), without a screen, a question or
// a key wait. The files are opened by the names as given, and every file it
// opened is closed before it returns; an output the platform replaces whole
// takes the old one's place only as keeps_output says. Writes nothing of its own: the front
// door words the outcome. Raises nothing.
class CommandLineRun {
 public:
  explicit CommandLineRun(Platform& platform) : platform_(platform) {}

  CommandLineOutcome run(const ConversionRequest& request);

 private:
  Platform& platform_;
};

}  // namespace trivert
