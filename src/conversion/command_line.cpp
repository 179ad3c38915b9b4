/*
 * Turns the program's arguments into a CommandLine and acts on it. Reading is kept apart from
 * acting: read_command_line opens no file and prints nothing, and returns either an action with
 * its request or a text saying what is wrong. It walks the arguments once, passing options to the
 * functions in kOptions and gathering the rest as file names, which are judged at the end. The
 * first thing found wrong stops the reading. answer_arguments handles the preview itself before
 * that and chooses the stream for each text.
 */
#include "conversion/command_line.h"

#include <array>
#include <optional>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

#include "conversion/answer_rules.h"
#include "platform/platform.h"
#include "preview/scene_preview.h"
#include "scene/scene_layout.h"

namespace trivert {
namespace {

// Goes to standard output when asked for with --help, and to standard error after a wrong use.
constexpr std::string_view kUsage =
    "Usage: trivert\n"
    "       trivert [--extrude OFFSET] [--name OBJECT] INPUT OUTPUT\n"
    "       trivert --help | --version\n"
    "       trivert --preview SCENE [PICTURE]\n"
    "\n"
    "Converts an ASCII vertex list into a triangle scene fragment for a ray\n"
    "tracer. Run without arguments, it asks one question per line:\n"
    "  Input  Filename       the vertex list to read\n"
    "  Output Filename       the scene file to write (an existing file is replaced)\n"
    "  Is the data file a Z Axis Extrusion (y/n)\n"
    "                        y or Y: side walls between the outline and its copy\n"
    "                        moved along Z; any other answer: one polygon, covered\n"
    "                        by a fan of triangles around its first vertex\n"
    "  Enter Z Extrusion Value\n"
    "                        (extrusion only) how far the copy is moved along Z\n"
    "\n"
    "The vertex list begins with seven header lines, copied to the scene file\n"
    "as they are (write them as /* ... */ comments), then one vertex \"x y z\"\n"
    "per line, the coordinates separated by blanks, never by commas.\n"
    "File names typed at the questions keep the old eight-plus-three rule:\n"
    "at most eight characters before the point (commented.vtx is a \"Bad file\n"
    "name\", comments.vtx is fine), and only three after it count: a.vtx1 and\n"
    "a.vtx2 are one name.\n"
    "\n"
    "Answers are typed at the terminal, or read from standard input when it is\n"
    "redirected, one per line:\n"
    "  printf 'in.vtx\\nout.inc\\nn\\n' | trivert\n"
    "  trivert <<EOF      (then the answers, one per line, and EOF)\n"
    "Lines may end with LF or with CR LF, in the answers and in the vertex\n"
    "list alike. The first line end of each decides: a line feed first, and\n"
    "every line feed ends a line; a carriage return first, and a line ends\n"
    "only at a carriage return (the line feed behind it is passed over).\n"
    "\n"
    "Given INPUT and OUTPUT, it converts without asking anything and without\n"
    "touching the terminal: the same conversion and the same scene file as the\n"
    "dialogue answered with INPUT, OUTPUT and n, or with y and OFFSET when\n"
    "--extrude is given. These names are the shell's, used as they are: any\n"
    "length, blanks and commas allowed, no eight-plus-three rule; - is\n"
    "standard input as INPUT and standard output as OUTPUT.\n"
    "  trivert walls.vtx walls.inc\n"
    "  trivert --extrude 2.5 --name Wall_1 outline.vtx wall.inc\n"
    "  trivert - - < in.vtx > out.inc\n"
    "It writes nothing when it succeeds. A failure is one line on standard\n"
    "error: the file, the record counted from 1 when a record caused it, and\n"
    "the message, as in \"trivert: walls.vtx:12: Overflow\" or\n"
    "\"trivert: walls.inc: Disk full\". A conversion cut short is a failure.\n"
    "\n"
    "Exit status: 0 after \"Conversion Complete\" or a quiet conversion, 1 after\n"
    "a failure report or line, 130 after Ctrl-C at a question, 2 after a wrong\n"
    "argument.\n"
    "\n"
    "Options:\n"
    "  --extrude OFFSET  extrusion mode, the copy moved OFFSET along Z; OFFSET\n"
    "                    is read as the Enter Z Extrusion Value question reads\n"
    "                    it (also --extrude=OFFSET)\n"
    "  --name OBJECT     declare the object as OBJECT instead of Name: a letter,\n"
    "                    then letters, digits or underscores (also --name=OBJECT)\n"
    "  --                the arguments after it are file names\n"
    "  --preview SCENE [PICTURE]\n"
    "                    draw a scene file as an SVG picture (SCENE with .svg\n"
    "                    by default, - for standard output) and say what looks\n"
    "                    wrong\n"
    "  --help            show this text and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "The manual page trivert(1) describes the vertex list and every message.\n";

// The arguments as they are being read.
struct Reading {
  CommandLine line;
  // Views into the caller's arguments, which must outlive the reading.
  std::vector<std::string_view> names;
  // This flag and the next tell a repeated option from a first one, so a second value is refused
  // and does not silently replace the first.
  bool offset_given = false;
  bool name_given = false;
};

std::string quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(text);
  quoted += '\'';
  return quoted;
}

// Each option's value, judged; what is wrong with it, or nothing.
std::optional<std::string> take_offset(std::string_view value, Reading& reading) {
  if (reading.offset_given) return "--extrude given twice";
  reading.offset_given = true;
  // Holds either the number or the reason it was refused. The branch below returns on a refusal,
  // so the std::get after it cannot throw.
  const std::variant<float, Rejection> offset = take_number_answer(value);
  if (const auto* rejection = std::get_if<Rejection>(&offset)) {
    std::string wrong = "--extrude: " + quoted(value) + " is not a number";
    // A refusal may come without a message; the brackets are then left out.
    if (!rejection->message.empty()) wrong += " (" + rejection->message + ")";
    return wrong;
  }
  reading.line.request.offset = std::get<float>(offset);
  return std::nullopt;
}

std::optional<std::string> take_object_name(std::string_view value, Reading& reading) {
  if (reading.name_given) return "--name given twice";
  reading.name_given = true;
  // Judged before it is stored, so the request never holds a name that fails the rule.
  if (!scene_layout::is_object_name(value)) {
    return "--name: " + quoted(value) +
           " is not an object name (a letter, then letters, digits or underscores)";
  }
  reading.line.request.object_name = value;
  return std::nullopt;
}

struct Option {
  std::string_view name;
  // Judges the value and stores it in the reading. Returns nothing on success, else the text to
  // report. The value is never empty, as read_option refuses that first.
  std::optional<std::string> (*take)(std::string_view value, Reading& reading);
};

// The one list of options that take a value: a new one needs a row here and a function of the same
// form, and the reading loop stays as it is.
constexpr std::array<Option, 2> kOptions{{
    {"--extrude", take_offset},
    {"--name", take_object_name},
}};

// Matches the whole name, dashes included, so shortened forms are not found. The pointer stays
// valid, since it points into the constant table; null means no such option.
const Option* find_option(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Sets only the text, which answer_arguments prints ahead of the usage.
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
  // Only the first equals sign divides: "--extrude=2.5" gives "--extrude" and "2.5", and a later
  // one would belong to the value. Without an equals sign the name is the whole argument.
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  // An argument with a single dash, such as "-x", is never looked up and is reported below as
  // unknown.
  const Option* option = argument.starts_with("--") ? find_option(name) : nullptr;
  // Comes before the unknown-option answer because these two are real options missing from the
  // table. They reach this point only in company or with a value, as in "--help=1".
  if (name == "--help" || name == "--version") return std::string(name) + " stands alone";
  if (option == nullptr) return "unknown option " + quoted(name);
  std::string_view value;
  if (equals != std::string_view::npos) {
    value = argument.substr(equals + 1);
  } else if (at + 1 < arguments.size()) {
    // Steps onto the value; the caller's loop then steps past it. In "--extrude -2.5" the "-2.5"
    // is therefore never taken for an option.
    value = arguments[++at];
  }
  // Covers three cases: no argument left, nothing after the equals sign, and an empty next
  // argument.
  if (value.empty()) return std::string(name) + " needs a value";
  return option->take(value, reading);
}

// Counts before it looks at the names, so the loop sees exactly two. With "a b c d" the report
// names 'c', the first one too many.
std::optional<std::string> judge_names(const std::vector<std::string_view>& names) {
  if (names.empty()) return "missing INPUT and OUTPUT";
  if (names.size() == 1) return "missing OUTPUT";
  if (names.size() > 2) return "too many file names, from " + quoted(names[2]) + " on";
  for (std::string_view name : names) {
    if (name.empty()) return "an empty file name";
  }
  return std::nullopt;
}

}  // namespace

CommandLine read_command_line(std::span<const std::string_view> arguments) {
  // Accepted only as the sole argument. Beside others these two go through the loop, where they
  // are refused, or count as file names after "--".
  if (arguments.size() == 1 && arguments[0] == "--help") {
    return asking_for(CommandLine::Action::kHelp);
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    return asking_for(CommandLine::Action::kVersion);
  }
  Reading reading;
  bool options_ended = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    // Only the first "--" ends the options; a second one is a file name. A lone "-" is too short
    // for the option test below and also becomes a name, and so does an empty argument, which
    // judge_names then refuses.
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && argument.size() > 1 && argument.front() == '-') {
      if (std::optional<std::string> wrong = read_option(arguments, at, reading)) {
        return wrong_use(std::move(*wrong));
      }
    } else {
      reading.names.push_back(argument);
    }
  }
  // Names are judged after the loop, so a wrong option is reported ahead of a missing file name.
  if (std::optional<std::string> wrong = judge_names(reading.names)) {
    return wrong_use(std::move(*wrong));
  }
  reading.line.action = CommandLine::Action::kConvert;
  reading.line.request.input = reading.names[0];
  reading.line.request.output = reading.names[1];
  return reading.line;
}

int answer_arguments(const ProgramArguments& given, Platform& platform) {
  StandardStreams& streams = platform.streams();
  // The preview has its own arguments, so it is split off before the general reading, which would
  // call it an unknown option. An argument that could not be translated skips this branch and is
  // refused below.
  if (!given.texts.empty() && given.texts.front() == "--preview" && !given.untranslatable) {
    std::ostringstream errors;
    const int status =
        preview_scene(std::span<const std::string>(given.texts).subspan(1), platform, errors);
    // The preview's messages are gathered first and written in one piece.
    streams.write_error(errors.str());
    return status;
  }
  const std::vector<std::string_view> arguments(given.texts.begin(), given.texts.end());
  CommandLine line = read_command_line(arguments);
  // Replaces whatever the reading found, so even a lone, valid request is refused when an argument
  // holds such a character. The value is that argument's index.
  if (given.untranslatable) {
    line = wrong_use(quoted(arguments[*given.untranslatable]) +
                     " holds a character that code page 437 lacks (shown as ?)");
  }
  switch (line.action) {
    case CommandLine::Action::kHelp:
      streams.write_output(kUsage);
      return 0;
    case CommandLine::Action::kVersion:
      streams.write_output("trivert 2.0\n");
      return 0;
    case CommandLine::Action::kConvert:
      CommandLineRun(platform).run(line.request);
    case CommandLine::Action::kWrongUse:
      break;
  }
  if (!line.wrong.empty()) streams.write_error("trivert: " + line.wrong + "\n");
  streams.write_error(kUsage);
  return 2;
}

}  // namespace trivert
