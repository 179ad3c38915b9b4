#include "cli/failure_line.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

std::string not_a_number(const std::string& detail) {
  const std::string letter = detail.substr(0, 1);
  if (detail.size() <= 2) {
    return "no " + letter + " coordinate: a vertex is three numbers separated by blanks";
  }
  return "the " + letter + " coordinate " + quoted_text(std::string_view(detail).substr(2)) +
         " is not a number (a letter O for a zero?); it goes into the scene as it stands";
}

std::string no_triangle(const std::string& detail) {
  if (detail.starts_with("header ")) {
    return "no triangle at all: the file holds " + detail.substr(7) +
           " records, fewer than the seven header records";
  }
  if (detail == "walls") return "no wall at all: fewer than two vertices after the header";
  if (detail == "fill" || detail == "solid") {
    return "no triangle at all: the vertices enclose no area";
  }
  return "no triangle at all: fewer than three vertices after the header";
}

// `detail`: "R-S T-U", and " unsplit" after it when the crossings were not
// split.
std::string rings_cross(const std::string& detail) {
  const std::size_t blank = detail.find(' ');
  const std::size_t end = detail.find(' ', blank + 1);
  const std::string what = "the outline crosses itself: the edge of records " +
                           detail.substr(0, blank) + " crosses the edge of records " +
                           detail.substr(blank + 1, end - blank - 1);
  if (end != std::string::npos) {
    return what + "; too many crossings to split, so nothing is filled";
  }
  return what +
         "; new corners were made where edges cross, and the filling covers what the "
         "outline encloses an odd number of times";
}

// The words of each kind of warning, with what to do about it.
std::string warning_words(const Warning& warning) {
  switch (warning.kind) {
    case WarningKind::kNotANumber:
      return not_a_number(warning.detail);
    case WarningKind::kExtraNumber:
      return "more than three numbers: " + quoted_text(warning.detail) +
             " and what follows are not read (a line end missing?)";
    case WarningKind::kTabInRecord:
      return "a tab in a vertex: coordinates are separated by blanks, and a tab is read as "
             "part of a coordinate";
    case WarningKind::kCommaInLine:
      return "a comma cuts this line into records: coordinates are separated by blanks, not "
             "commas";
    case WarningKind::kNoTriangle:
      return no_triangle(warning.detail);
    case WarningKind::kLoneLineFeeds:
      return "a line feed alone after a first line end of CR LF ends no line, so the lines "
             "from here on run together into one record: give the file one kind of line end";
    case WarningKind::kFanFolds:
      return warning.detail +
             (warning.detail == "1" ? " fan triangle turns back" : " fan triangles turn back") +
             ", the largest here: the outline is not convex from its first corner, and "
             "--triangulate fills it";
    case WarningKind::kFanSlivers:
      return warning.detail +
             " slivers of near-zero area near the first corner, from rounded coordinates; "
             "no fold";
    case WarningKind::kOpenOutline:
      return "the outline does not end at its first corner, so no wall closes it: repeat the "
             "first vertex at the end, or make a closed solid with --solid";
    case WarningKind::kRingsCross:
      return rings_cross(warning.detail);
    case WarningKind::kEqualVertices:
      return "this vertex equals the one before it: a triangle of zero area";
  }
  return "something looks wrong";
}

// Short names of the kinds, for the line that counts those not shown.
std::string_view kind_name(WarningKind kind) {
  switch (kind) {
    case WarningKind::kNotANumber:
      return "not numbers";
    case WarningKind::kExtraNumber:
      return "more than three numbers";
    case WarningKind::kTabInRecord:
      return "tabs";
    case WarningKind::kCommaInLine:
      return "commas";
    case WarningKind::kNoTriangle:
      return "no triangle";
    case WarningKind::kLoneLineFeeds:
      return "line feeds alone";
    case WarningKind::kFanFolds:
      return "folds";
    case WarningKind::kFanSlivers:
      return "slivers";
    case WarningKind::kOpenOutline:
      return "open outlines";
    case WarningKind::kRingsCross:
      return "crossings";
    case WarningKind::kEqualVertices:
      return "equal vertices";
  }
  return "others";
}

std::string where(std::uint64_t record, const ConversionRequest& request) {
  std::string at = "trivert: " + shown_text(request.input) + ":";
  if (record != 0) at += std::to_string(record) + ":";
  return at;
}

// "trivert: NAME: N more warnings (3 tabs, 9 equal vertices)"
std::string more_line(const WarningTally& tally, const ConversionRequest& request) {
  std::array<std::uint64_t, kWarningKinds> shown{};
  for (const Warning& warning : tally.kept()) ++shown[static_cast<std::size_t>(warning.kind)];
  std::string kinds;
  for (std::size_t k = 0; k < kWarningKinds; ++k) {
    const auto kind = static_cast<WarningKind>(k);
    const std::uint64_t more = is_note(kind) ? 0 : tally.count(kind) - shown[k];
    if (more == 0) continue;
    if (!kinds.empty()) kinds += ", ";
    kinds += std::to_string(more) + " " + std::string(kind_name(kind));
  }
  const std::uint64_t more = tally.total() - WarningTally::kKept;
  return "trivert: " + shown_text(request.input) + ": " + std::to_string(more) + " more " +
         (request.strict ? "errors" : "warnings") + " (" + kinds + ")\n";
}

}  // namespace

std::string warning_line(const Warning& warning, const ConversionRequest& request) {
  const std::string_view label = is_note(warning.kind) ? "note"
                                 : request.strict      ? "error"
                                                       : "warning";
  return where(warning.record, request) + " " + std::string(label) + ": " + warning_words(warning) +
         "\n";
}

std::string warning_lines(const WarningTally& tally, const ConversionRequest& request) {
  std::string lines;
  for (const Warning& warning : tally.kept()) lines += warning_line(warning, request);
  if (tally.total() > WarningTally::kKept) lines += more_line(tally, request);
  return lines;
}

}  // namespace trivert
