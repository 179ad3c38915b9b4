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

namespace {

// The words of each kind of warning, with what to do about it.
std::string warning_words(const Warning& warning) {
  switch (warning.kind) {
    case WarningKind::kRingsCross: {
      const std::size_t blank = warning.detail.find(' ');
      return "the outline crosses itself: the edge of records " + warning.detail.substr(0, blank) +
             " meets the edge of records " + warning.detail.substr(blank + 1) +
             "; no filling covers it exactly, so the triangles may cover too much or too little";
    }
  }
  return "something looks wrong";
}

}  // namespace

std::string warning_line(const Warning& warning, const ConversionRequest& request) {
  return "trivert: " + shown_text(request.input) + ":" + std::to_string(warning.record) +
         ": warning: " + warning_words(warning) + "\n";
}

}  // namespace trivert
