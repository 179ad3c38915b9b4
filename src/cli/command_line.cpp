#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/failure_line.h"
#include "cli/usage.h"
#include "console/answer_rules.h"
#include "conversion/command_line_run.h"
#include "conversion/version.h"
#include "failures/failure_messages.h"
#include "failures/refusals.h"
#include "failures/shown_text.h"
#include "numbers/number_text.h"
#include "platform/platform.h"
#include "preview/scene_preview.h"
#include "scene/scene_layout.h"

namespace trivert {
namespace {

// Long enough for any name a scene is written with by hand, and short enough
// that the preview reads back every scene written with it.
constexpr std::size_t kLongestObjectName = 255;

// The arguments as they are being read.
struct Reading {
  CommandLine line;
  std::vector<std::string_view> names;
  std::vector<std::string_view> options_given;
  // OFFSET as given, for the message that names it.
  std::string_view offset_text;
};

// Each option's value, judged into the request; what is wrong with it, or
// nothing. A flag's value is empty.
using Taker = std::optional<std::string> (*)(std::string_view value, ConversionRequest& request);

// The parser's reason is added in brackets only when it gives one: 1e999 ends in "(Overflow)",
// while abc gets no bracket.
std::optional<std::string> take_offset(std::string_view value, ConversionRequest& request) {
  const std::variant<float, Rejection> offset = take_number_answer(value);
  if (const auto* rejection = std::get_if<Rejection>(&offset)) {
    std::string wrong = "--extrude: " + quoted_text(value) + " is not a number";
    if (!rejection->message.empty()) wrong += " (" + rejection->message + ")";
    return wrong;
  }
  request.offset = std::get<float>(offset);
  // Only the default fan turns into walls. A solid stays a solid, and a filling stays a filling,
  // so that judge_request still sees it beside the offset and can refuse the pair.
  if (request.shape == Shape::kFan) request.shape = Shape::kWalls;
  return std::nullopt;
}

// The length is judged first, so an overlong name is reported by its limit and is not quoted back.
std::optional<std::string> take_object_name(std::string_view value, ConversionRequest& request) {
  if (value.size() > kLongestObjectName) {
    return "--name: the object name is longer than " + std::to_string(kLongestObjectName) +
           " characters";
  }
  if (!scene_layout::is_object_name(value)) {
    return "--name: " + quoted_text(value) +
           " is not an object name (a letter, then letters, digits or underscores)";
  }
  request.object_name = value;
  return std::nullopt;
}

// Shared by both takers, so the clash reads the same whichever option comes second.
constexpr std::string_view kSolidOrFilling =
    "--solid closes an extrusion and --triangulate fills an outline: give one of them";

// Replaces walls set by an earlier --extrude, but leaves the offset in the request. "--extrude 1
// --triangulate" therefore passes here and is refused by judge_request, as is the reverse order.
std::optional<std::string> take_triangulate(std::string_view, ConversionRequest& request) {
  if (request.shape == Shape::kSolid) return std::string(kSolidOrFilling);
  request.shape = Shape::kFilling;
  return std::nullopt;
}

// The walls' offset, taken before or after, keeps the shape a solid.
std::optional<std::string> take_solid(std::string_view, ConversionRequest& request) {
  if (request.shape == Shape::kFilling) return std::string(kSolidOrFilling);
  request.shape = Shape::kSolid;
  return std::nullopt;
}

std::optional<std::string> take_strict(std::string_view, ConversionRequest& request) {
  request.strict = true;
  return std::nullopt;
}

std::optional<std::string> take_points(std::string_view, ConversionRequest& request) {
  request.points = true;
  return std::nullopt;
}

std::optional<std::string> take_format(std::string_view value, ConversionRequest& request) {
  for (const MeshFormatName& format : kMeshFormatNames) {
    if (format.name == value) {
      request.format = format.format;
      return std::nullopt;
    }
  }
  return "--format: " + quoted_text(value) + " is not a format (scene, obj or stl)";
}

// The take function is called for flags as well, with an empty value that they ignore.
struct Option {
  std::string_view name;
  bool takes_value;
  Taker take;
};

constexpr std::array<Option, 7> kOptions{{
    {"--extrude", true, take_offset},
    {"--name", true, take_object_name},
    {"--format", true, take_format},
    {"--triangulate", false, take_triangulate},
    {"--solid", false, take_solid},
    {"--strict", false, take_strict},
    {"--points", false, take_points},
}};

// Matches whole names only, so an abbreviation is unknown; null means no such option.
const Option* find_option(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// A typed OFFSET that single precision makes 0 is named as such.
std::string offset_of_no_height(std::string_view text) {
  if (NumberText::parse_number(text) == 0.0) {
    return "--solid needs a height: an OFFSET of 0 encloses nothing";
  }
  return "--solid needs a height: OFFSET " + quoted_text(text) +
         " is 0 in single precision, whose smallest number is about 1.4E-45";
}

// What the options ask for together that none of them can judge alone.
std::optional<std::string> judge_request(const ConversionRequest& request,
                                         std::string_view offset_text) {
  if (request.shape == Shape::kFilling && request.offset) {
    return "--triangulate fills an outline and --extrude stands walls on it: give one of them";
  }
  if (request.shape == Shape::kSolid && !request.offset) {
    return "--solid closes an extrusion: give --extrude OFFSET with it";
  }
  if (request.shape == Shape::kSolid && *request.offset == 0.0F) {
    return offset_of_no_height(offset_text);
  }
  if (request.format == MeshFormat::kStl && request.output == "-") {
    return "--format stl writes its triangle count at the end, so OUTPUT must be a file, not -";
  }
  return std::nullopt;
}

constexpr int kWrongUseStatus = 2;

// The action is left at its default, which is already kWrongUse.
CommandLine wrong_use(std::string wrong) {
  CommandLine line;
  line.wrong = std::move(wrong);
  return line;
}

CommandLine asking_for(CommandLine::Action action) {
  CommandLine line;
  line.action = action;
  return line;
}

// Reads the option at `at`, and its value, which may be the next argument
// even when that begins with "-" (a negative offset); moves `at` past it.
std::optional<std::string> read_option(std::span<const std::string_view> arguments, std::size_t& at,
                                       Reading& reading) {
  const std::string_view argument = arguments[at];
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  const Option* option = argument.starts_with("--") ? find_option(name) : nullptr;
  if (name == "--help" || name == "--version") return std::string(name) + " stands alone";
  if (option == nullptr) return "unknown option " + quoted_text(name);
  if (std::find(reading.options_given.begin(), reading.options_given.end(), option->name) !=
      reading.options_given.end()) {
    return std::string(name) + " given twice";
  }
  reading.options_given.push_back(option->name);
  std::string_view value;
  if (!option->takes_value) {
    if (equals != std::string_view::npos) return std::string(name) + " takes no value";
    return option->take(value, reading.line.request);
  }
  if (equals != std::string_view::npos) {
    value = argument.substr(equals + 1);
  } else if (at + 1 < arguments.size()) {
    value = arguments[++at];
  }
  if (value.empty()) return std::string(name) + " needs a value";
  if (option->take == take_offset) reading.offset_text = value;
  return option->take(value, reading.line.request);
}

// The file names given, "--" ending the options: every other argument that
// begins with "-" (and is more than "-") is an option, handed to
// `take_option` with its place, which it may move past the option's value;
// what it finds wrong ends the reading.
template <typename TakeOption>
std::optional<std::string> read_names(std::span<const std::string_view> arguments,
                                      std::vector<std::string_view>& names,
                                      TakeOption take_option) {
  bool options_ended = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && argument.size() > 1 && argument.front() == '-') {
      if (std::optional<std::string> wrong = take_option(at)) return wrong;
    } else {
      names.push_back(argument);
    }
  }
  return std::nullopt;
}

// What is wrong with the file names for these roles, the last `optional` of
// which may be left out: missing ones, one too many, an empty one.
std::optional<std::string> judge_names(const std::vector<std::string_view>& names,
                                       std::span<const std::string_view> roles,
                                       std::size_t optional = 0) {
  const std::size_t required = roles.size() - optional;
  if (names.size() < required) {
    std::string missing = "missing ";
    for (std::size_t role = names.size(); role < required; ++role) {
      if (role > names.size()) missing += " and ";
      missing += roles[role];
    }
    return missing;
  }
  if (names.size() > roles.size()) {
    return "too many file names, from " + quoted_text(names[roles.size()]) + " on";
  }
  for (std::string_view name : names) {
    if (name.empty()) return "an empty file name";
  }
  return std::nullopt;
}

// Builds the whole text first and writes it in one call.
void write_wrong_use(StandardStreams& streams, const std::string& wrong) {
  std::string text;
  if (!wrong.empty()) text = "trivert: " + wrong + "\n";
  text += synopsis_text();
  text += more_help_text();
  streams.write_error(text);
}

// The names after --preview, "--" ending the options: SCENE and perhaps
// PICTURE; what is wrong with them, or nothing.
std::optional<std::string> read_preview(std::span<const std::string> given,
                                        PreviewRequest& request) {
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  std::vector<std::string_view> names;
  constexpr std::array<std::string_view, 2> kRoles{"SCENE", "PICTURE"};
  std::optional<std::string> wrong = read_names(arguments, names, [&](std::size_t at) {
    return std::optional<std::string>("unknown option " + quoted_text(arguments[at]));
  });
  if (!wrong) wrong = judge_names(names, kRoles, 1);
  if (wrong) return "--preview: " + *wrong;
  if (names[0] == "-") return "--preview may read SCENE twice, so it must be a file, not -";
  request.scene = names[0];
  if (names.size() == 2) request.picture = names[1];
  return std::nullopt;
}

int answer_preview(std::span<const std::string> arguments, Platform& platform) {
  PreviewRequest request;
  if (std::optional<std::string> wrong = read_preview(arguments, request)) {
    write_wrong_use(platform.streams(), *wrong);
    return kWrongUseStatus;
  }
  // The preview reports to a C++ stream, while the platform takes text, so the messages are
  // gathered here and passed on when it has ended.
  std::ostringstream errors;
  const int status = preview_scene(request, platform, errors);
  platform.streams().write_error(errors.str());
  return status;
}

// The line of a run that could not write to standard output: what is wrong
// with it.
void write_output_failure(StandardStreams& streams) {
  std::string wrong = "standard output is closed";
  if (!streams.output_closed()) {
    const int code = refusal_code(FileOperation::kWritePiece, streams.output_error());
    wrong = "standard output: " + std::string(failure_message(code));
  }
  streams.write_error("trivert: " + wrong + "\n");
}

// A run whose writes to standard output were lost (--help, --version, the
// preview's report) is no success: it ends with that failure's line and 1,
// as any other write that failed does.
int with_output_checked(int status, StandardStreams& streams) {
  if (streams.output_error() == PlatformError::kNone) return status;
  write_output_failure(streams);
  return status == 0 ? 1 : status;
}

int answer(const CommandLine& line, Platform& platform) {
  StandardStreams& streams = platform.streams();
  switch (line.action) {
    case CommandLine::Action::kHelp:
      streams.write_output(usage_text());
      return 0;
    case CommandLine::Action::kVersion:
      streams.write_output("trivert " + std::string(kVersion) + "\n");
      return 0;
    case CommandLine::Action::kConvert:
      return convert_from_command_line(line.request, platform);
    case CommandLine::Action::kWrongUse:
      break;
  }
  write_wrong_use(streams, line.wrong);
  return kWrongUseStatus;
}

}  // namespace

CommandLine read_command_line(std::span<const std::string_view> arguments) {
  if (arguments.size() == 1 && arguments[0] == "--help") {
    return asking_for(CommandLine::Action::kHelp);
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    return asking_for(CommandLine::Action::kVersion);
  }
  Reading reading;
  constexpr std::array<std::string_view, 2> kRoles{"INPUT", "OUTPUT"};
  std::optional<std::string> wrong_names =
      read_names(arguments, reading.names,
                 [&](std::size_t& at) { return read_option(arguments, at, reading); });
  if (!wrong_names) wrong_names = judge_names(reading.names, kRoles);
  if (wrong_names) return wrong_use(std::move(*wrong_names));
  reading.line.action = CommandLine::Action::kConvert;
  reading.line.request.input = reading.names[0];
  reading.line.request.output = reading.names[1];
  if (std::optional<std::string> wrong = judge_request(reading.line.request, reading.offset_text)) {
    return wrong_use(std::move(*wrong));
  }
  return reading.line;
}

int convert_from_command_line(const ConversionRequest& request, Platform& platform) {
  if (request.output == "-" && platform.streams().output_closed()) {
    write_output_failure(platform.streams());
    return 1;
  }
  const CommandLineOutcome outcome = CommandLineRun(platform).run(request);
  std::string lines = warning_lines(outcome.warnings, request);
  if (outcome.failure) lines += failure_line(outcome, request);
  if (!lines.empty()) platform.streams().write_error(lines);
  const bool refused =
      outcome.warnings.errors() > 0 || (request.strict && outcome.warnings.total() > 0);
  return outcome.failure || refused ? 1 : 0;
}

int answer_arguments(const ProgramArguments& given, Platform& platform) {
  if (!given.texts.empty() && given.texts.front() == "--preview" && !given.untranslatable) {
    return with_output_checked(
        answer_preview(std::span<const std::string>(given.texts).subspan(1), platform),
        platform.streams());
  }
  const std::vector<std::string_view> arguments(given.texts.begin(), given.texts.end());
  CommandLine line = read_command_line(arguments);
  if (given.untranslatable) {
    line = wrong_use(quoted_text(arguments[*given.untranslatable]) +
                     " holds a character that code page 437 lacks (shown as ?)");
  }
  return with_output_checked(answer(line, platform), platform.streams());
}

}  // namespace trivert
