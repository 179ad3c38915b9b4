#include "cli/failure_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/point_refusal_line.h"
#include "failures/shown_text.h"

namespace trivert {
namespace {

// "NAME:" for the whole file, "NAME:LINE:" for a record that starts a line,
// "NAME:LINE:COLUMN:" for one that starts inside it.
std::string at_place(const std::string& name, TextPosition place) {
  std::string at = shown_text(name) + ":";
  if (place.line == 0) return at;
  at += std::to_string(place.line) + ":";
  if (place.column > 1) at += std::to_string(place.column) + ":";
  return at;
}

}  // namespace

std::string failure_line(const CommandLineOutcome& outcome, const ConversionRequest& request) {
  if (outcome.refusal) return point_refusal_line(*outcome.refusal, request);
  std::string line = "trivert: ";
  switch (outcome.concern) {
    case FailureConcern::kNoFile:
      break;
    case FailureConcern::kInput:
      line += shown_text(request.input) + ": ";
      break;
    case FailureConcern::kInputRecord:
      line.append(at_place(request.input, outcome.place)).append(" ");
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

// The detail is packed as a letter, a blank and the text found, so "X 1O" gives the letter X and
// the text 1O. Two characters or fewer leave no text behind the blank, which is reported as an
// absent coordinate; returning early there also keeps substr(2) in range, since a start past the
// end throws.
std::string not_a_number(const std::string& detail) {
  const std::string letter = detail.substr(0, 1);
  if (detail.size() <= 2) {
    return "no " + letter + " coordinate: a vertex is three numbers separated by blanks";
  }
  return "the " + letter + " coordinate " + quoted_text(std::string_view(detail).substr(2)) +
         " is not a number (a letter O for a zero?); it goes into the scene as it stands";
}

std::string no_triangle(const std::string& detail) {
  // "header " is seven characters long, so substr(7) leaves the count: "header 3" reports 3
  // records. The other details are matched whole, and an unlisted one gets the wording of the last
  // return.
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

// The words in `detail`, separated by blanks.
std::vector<std::string> detail_words(const std::string& detail) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= detail.size()) {
    const std::size_t blank = std::min(detail.find(' ', start), detail.size());
    words.push_back(detail.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

// `detail`: "R-S T-U", and " unsplit" after it when the crossings were not
// split.
std::string rings_cross(const std::string& detail) {
  const std::vector<std::string> words = detail_words(detail);
  if (words.size() < 2) return "the outline crosses itself";
  const std::string what = "the outline crosses itself: the edge of lines " + words[0] +
                           " crosses the edge of lines " + words[1];
  if (words.size() > 2) {
    return what + "; too many crossings to split, so nothing is filled";
  }
  return what +
         "; new corners were made where edges cross, and the filling covers what the "
         "outline encloses an odd number of times";
}

constexpr std::string_view kSevenDigits = "single precision keeps about seven digits";

// Built by appending: "a" + std::string draws a false overlap warning from
// MinGW's GCC 12.
std::string height_drift(const std::string& detail) {
  const std::vector<std::string> words = detail_words(detail);
  if (words.size() < 4) return "the top Z strays from OFFSET";
  std::string said = "the top Z ";
  said.append(shown_text(words[1])).append(" lies ").append(words[2]);
  said.append(" from the bottom Z ").append(shown_text(words[0])).append(", not OFFSET ");
  said.append(words[3])
      .append(": ")
      .append(kSevenDigits)
      .append("; move the outline nearer to Z = 0");
  return said;
}

std::string no_height(const std::string& detail) {
  const std::vector<std::string> words = detail_words(detail);
  if (words.size() < 2) return "the solid has no height";
  std::string said = "the top Z ";
  said.append(shown_text(words[1])).append(" does not lie beyond the bottom Z ");
  said.append(shown_text(words[0])).append(": ").append(kSevenDigits);
  said.append(
      ", so the solid has no height here or turns inside out; move the outline nearer to "
      "Z = 0 or give a larger OFFSET");
  return said;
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
    case WarningKind::kCommaInHeader:
      return "a comma cuts this header line into records: the rest of the line is the next "
             "header record, and the header ends a line early (put the line between double "
             "quotes to keep its commas)";
    case WarningKind::kHeightDrift:
      return height_drift(warning.detail);
    case WarningKind::kNoHeight:
      return no_height(warning.detail);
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
    case WarningKind::kCommaInHeader:
      return "commas in the header";
    case WarningKind::kHeightDrift:
      return "heights off";
    case WarningKind::kNoHeight:
      return "solids of no height";
  }
  return "others";
}

// "trivert: NAME: N more warnings (3 tabs, 9 equal vertices)", "errors" when
// strict, "warnings and errors" when errors are among them but not strict;
// none when every one was shown.
std::string more_line(const WarningTally& tally, const ConversionRequest& request) {
  std::array<std::uint64_t, kWarningKinds> shown{};
  for (const Warning& warning : tally.kept()) ++shown[static_cast<std::size_t>(warning.kind)];
  std::string kinds;
  std::uint64_t more = 0;
  bool errors = false;
  for (std::size_t k = 0; k < kWarningKinds; ++k) {
    const auto kind = static_cast<WarningKind>(k);
    const std::uint64_t unshown = is_note(kind) ? 0 : tally.count(kind) - shown[k];
    if (unshown == 0) continue;
    more += unshown;
    errors = errors || is_error(kind);
    if (!kinds.empty()) kinds += ", ";
    kinds += std::to_string(unshown) + " " + std::string(kind_name(kind));
  }
  if (more == 0) return {};
  const std::string_view which = request.strict ? "errors"
                                 : errors       ? "warnings and errors"
                                                : "warnings";
  return "trivert: " + shown_text(request.input) + ": " + std::to_string(more) + " more " +
         std::string(which) + " (" + kinds + ")\n";
}

}  // namespace

std::string warning_line(const Warning& warning, const ConversionRequest& request) {
  const std::string_view label = is_note(warning.kind)                      ? "note"
                                 : request.strict || is_error(warning.kind) ? "error"
                                                                            : "warning";
  std::string line = "trivert: ";
  line.append(at_place(request.input, warning.place)).append(" ").append(label).append(": ");
  line.append(warning_words(warning)).append("\n");
  return line;
}

std::string warning_lines(const WarningTally& tally, const ConversionRequest& request) {
  std::string lines;
  for (const Warning& warning : tally.kept()) lines += warning_line(warning, request);
  lines += more_line(tally, request);
  return lines;
}

}  // namespace trivert
