#include "cli/failure_line.h"

#include "failures/shown_text.h"

namespace trivert {

std::string failure_line(const CommandLineOutcome& outcome, const ConversionRequest& request) {
  std::string line = "trivert: ";
  switch (outcome.concern) {
    case FailureConcern::kNoFile:
      break;
    case FailureConcern::kInput:
      line += shown_text(request.input) + ": ";
      break;
    case FailureConcern::kInputRecord:
      line += shown_text(request.input) + ":" + std::to_string(outcome.record) + ": ";
      break;
    case FailureConcern::kOutput:
      line += shown_text(request.output) + ": ";
      break;
  }
  line += outcome.failure->what();
  line += '\n';
  return line;
}

}  // namespace trivert
