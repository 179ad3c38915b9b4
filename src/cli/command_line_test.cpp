#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_platform.h"
#include "platform/test_case_label.h"

namespace trivert {
namespace {

// What a caller of the program would see: the exit status and the text on each standard stream.
struct Answered {
  int status;
  std::string out;
  std::string err;
};

// Runs answer_arguments on `arguments`, with both standard streams in memory.
Answered answer(std::initializer_list<const char*> arguments,
                std::optional<std::size_t> untranslatable = std::nullopt) {
  // A new platform for each call, so no output or file carries over from one answer to the next.
  MemoryPlatform platform;
  // `untranslatable` is the index of the damaged argument, not a count; by default there is none.
  const ProgramArguments given{std::vector<std::string>(arguments.begin(), arguments.end()),
                               untranslatable};
  const int status = answer_arguments(given, platform);
  return {status, platform.standard.output(), platform.standard.errors()};
}

// Looks for key phrases, not the whole text, so the help can be reworded around them. The
// questions must appear as the dialogue asks them, and a missing phrase is named in the failure.
TEST(CommandLine, HelpNamesTheQuestionsTheAnswerSourceTheLineEndsAndTheNameRules) {
  const Answered help = answer({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* part :
       {"Usage: trivert", "Input  Filename", "Output Filename",
        "Is the data file a Z Axis Extrusion (y/n)", "Enter Z Extrusion Value", "standard input",
        "printf 'in.vtx\\nout.inc\\nn\\n' | trivert", "trivert <<EOF", "LF or with CR LF",
        "first line end", "seven header lines", "eight-plus-three", "at most eight characters",
        "commented.vtx"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
}

// A name the system could give only in part as 8-bit text opens no file.
TEST(CommandLine, AnArgumentWithAnUntranslatableCharacterIsAWrongUse) {
  // The 0 points at the first argument, whose lost character already stands as "?". The two names
  // alone would make a valid conversion, so the status of 2 comes from the index and nothing else.
  const Answered given = answer({"plan?.vtx", "plan.inc"}, 0);
  EXPECT_EQ(given.status, 2);
  EXPECT_EQ(given.out, "");
  // "Usage:" has to follow right after the line end, which shows that the complaint is one line
  // with the synopsis directly below it.
  EXPECT_TRUE(given.err.starts_with(
      "trivert: 'plan?.vtx' holds a character that code page 437 lacks (shown as ?)\nUsage:"))
      << given.err;
}

TEST(CommandLine, HelpNamesThePreview) {
  const std::string help = answer({"--help"}).out;
  EXPECT_NE(help.find("       trivert --preview SCENE [PICTURE]\n"), std::string::npos);
  // The leading line end and two blanks find the entry in the option list and not the synopsis
  // line, where the program's name comes before --preview.
  const std::size_t option = help.find("\n  --preview ");
  // An assertion, since the search below starts from this position.
  ASSERT_NE(option, std::string::npos);
  // Searching from the entry onwards keeps an earlier mention from satisfying the check.
  EXPECT_NE(help.find("draw a scene file as an SVG picture", option), std::string::npos);
}

TEST(CommandLine, HelpFitsAnEightyColumnTerminal) {
  std::istringstream lines(answer({"--help"}).out);
  // The limit is 79, one less than the width, so a full line leaves the last column free. Each
  // line is measured without its line end.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

TEST(CommandLine, VersionIsOneLine) {
  const Answered version = answer({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "trivert 2.0\n");
  EXPECT_EQ(version.err, "");
}

// A wrong use is short: what is wrong, the synopsis and where to read more;
// only --help shows the whole text.
TEST(CommandLine, AnythingElseGivesALineTheSynopsisAndAPointerToHelpAndStatusTwo) {
  const std::string help = answer({"--help"}).out;
  // The synopsis is cut out of the help itself: everything before the first blank line, with the +
  // 1 keeping the line end of its last line. The short usage and the long help therefore cannot
  // drift apart unnoticed.
  const std::string usage =
      help.substr(0, help.find("\n\n") + 1) + "Try 'trivert --help' for more.\n";
  // These two checks guard the cut itself: if the help gained a blank line inside the synopsis,
  // the expected text would end too early and fail here.
  EXPECT_TRUE(usage.starts_with("Usage: trivert\n")) << usage;
  EXPECT_TRUE(
      usage.ends_with("       trivert --preview SCENE [PICTURE]\n"
                      "Try 'trivert --help' for more.\n"))
      << usage;
  // Each list fails for its own reason: -h and --HELP are unknown options, the empty text is one
  // name without an OUTPUT, as is in.vtx, and --help or --version in company must stand alone.
  for (auto arguments : {std::initializer_list<const char*>{"-h"},
                         {"--HELP"},
                         {""},
                         {"in.vtx"},
                         {"--help", "--version"},
                         {"--version", "x"}}) {
    const Answered wrong = answer(arguments);
    EXPECT_EQ(wrong.status, 2) << *arguments.begin();
    EXPECT_EQ(wrong.out, "") << *arguments.begin();
    ASSERT_TRUE(wrong.err.starts_with("trivert: ")) << wrong.err;
    const std::size_t line_end = wrong.err.find('\n');
    // All that follows the first line end must equal the usage exactly, so a complaint that ran
    // over two lines would fail.
    EXPECT_EQ(wrong.err.substr(line_end + 1), usage) << *arguments.begin();
  }
}

TEST(CommandLine, HelpShowsTheConversionFromTheCommandLine) {
  const std::string help = answer({"--help"}).out;
  for (const char* part : {"[--extrude OFFSET [--solid] | --triangulate] [--name OBJECT]\n"
                           "               [--format FORMAT] [--strict] [--points] INPUT OUTPUT",
                           "--points          INPUT is a plain point list", "--extrude=OFFSET",
                           "--format=FORMAT", "--name OBJECT", "trivert - - < in.vtx > out.inc",
                           "trivert: walls.vtx:12: Overflow", "A failure is one line"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

// One row of the table: the arguments and the request they must give. The trailing fields have
// defaults, so a row names only what differs from a plain scene conversion.
struct Asked {
  std::vector<std::string_view> arguments;
  std::string input;
  std::string output;
  std::optional<float> offset;
  std::string object_name;
  MeshFormat format = MeshFormat::kScene;
  std::optional<Shape> shape{};  // none: walls for an offset, else the fan
  bool strict = false;
};

class ConversionArguments : public ::testing::TestWithParam<Asked> {};

TEST_P(ConversionArguments, AskForTheConversion) {
  const Asked& expected = GetParam();
  const CommandLine line = read_command_line(expected.arguments);
  // Stops the case here if the reading was refused, and shows the reader's own complaint;
  // comparing the fields of an unfinished request would only add noise.
  ASSERT_EQ(line.action, CommandLine::Action::kConvert) << line.wrong;
  EXPECT_EQ(line.request.input, expected.input);
  EXPECT_EQ(line.request.output, expected.output);
  EXPECT_EQ(line.request.offset, expected.offset);
  EXPECT_EQ(line.request.object_name, expected.object_name);
  EXPECT_EQ(line.request.format, expected.format);
  EXPECT_EQ(line.request.strict, expected.strict);
  // A row without a shape expects the one that follows from its offset: 2.5 gives walls, none
  // gives the fan. An offset of 0 still counts as given, so --extrude=0 expects walls.
  EXPECT_EQ(line.request.shape,
            expected.shape.value_or(expected.offset ? Shape::kWalls : Shape::kFan));
}

// Used only to label the cases, so the blank left at the end does no harm.
std::string joined(const std::vector<std::string_view>& arguments) {
  std::string text;
  for (std::string_view argument : arguments) text += std::string(argument) + " ";
  return text;
}

// Covers both spellings of a value, options before, between and after the names, and blanks around
// a number. After "--", the texts --extrude and -x are plain file names. --solid appears on either
// side of --extrude, because the shape must come out the same in both orders.
INSTANTIATE_TEST_SUITE_P(
    Table, ConversionArguments,
    ::testing::Values(
        Asked{{"a.vtx", "a.inc"}, "a.vtx", "a.inc", std::nullopt, ""},
        Asked{{"--extrude", "2.5", "a", "b"}, "a", "b", 2.5F, ""},
        Asked{{"--extrude=2.5", "a", "b"}, "a", "b", 2.5F, ""},
        // A negative offset is the option's value, not an option.
        Asked{{"a", "--extrude", "-1.5", "b"}, "a", "b", -1.5F, ""},
        Asked{{"a", "b", "--extrude", " 7 "}, "a", "b", 7.0F, ""},
        Asked{{"--name", "Part_2", "a", "b"}, "a", "b", std::nullopt, "Part_2"},
        Asked{{"--name=z", "--extrude=0", "a", "b"}, "a", "b", 0.0F, "z"},
        Asked{{"-", "-"}, "-", "-", std::nullopt, ""},
        Asked{{"--format", "obj", "a", "b"}, "a", "b", std::nullopt, "", MeshFormat::kObj},
        Asked{{"--format=stl", "a", "b"}, "a", "b", std::nullopt, "", MeshFormat::kStl},
        Asked{{"a", "--strict", "b"}, "a", "b", std::nullopt, "", MeshFormat::kScene, {}, true},
        Asked{{"--format=scene", "-", "-"}, "-", "-", std::nullopt, "", MeshFormat::kScene},
        Asked{{"--", "--extrude", "-x"}, "--extrude", "-x", std::nullopt, ""},
        Asked{{"--extrude", "2", "--solid", "a", "b"},
              "a",
              "b",
              2.0F,
              "",
              MeshFormat::kScene,
              Shape::kSolid},
        Asked{{"--solid", "--extrude=-0.5", "a", "b"},
              "a",
              "b",
              -0.5F,
              "",
              MeshFormat::kScene,
              Shape::kSolid},
        Asked{{"my drawing, rev 2.vtx", "C:OUT.INC"},
              "my drawing, rev 2.vtx",
              "C:OUT.INC",
              std::nullopt,
              ""}),
    [](const auto& info) { return case_label(info.index, joined(info.param.arguments)); });

// The arguments and the complaint expected for them, without the "trivert: " prefix and line end
// that are added when it is written.
struct WrongUse {
  std::vector<std::string_view> arguments;
  std::string wrong;
};

// One character past the limit of 255. It stands at namespace scope because the table keeps only a
// view of it, which must stay valid while the tests run.
const std::string kLongName(256, 'a');

class WrongUses : public ::testing::TestWithParam<WrongUse> {};

// The whole complaint is compared, so each row also shows which rule speaks first when several are
// broken.
TEST_P(WrongUses, SayWhatIsWrong) {
  const CommandLine line = read_command_line(GetParam().arguments);
  EXPECT_EQ(line.action, CommandLine::Action::kWrongUse);
  EXPECT_EQ(line.wrong, GetParam().wrong);
}

// Several rows depend on the order of the checks. In "--solid --triangulate --extrude 1" the
// reading stops at the second option, so the clash of the two shapes is reported and the offset is
// never reached. In "--triangulate --extrude 1" both options are accepted one by one, and only the
// judgement of the whole request refuses them. "--extrude=-0" shows that a negative zero is no
// height either.
INSTANTIATE_TEST_SUITE_P(
    Table, WrongUses,
    ::testing::Values(
        WrongUse{{"--extrude", "1"}, "missing INPUT and OUTPUT"},
        WrongUse{{"a.vtx"}, "missing OUTPUT"},
        WrongUse{{"a", "b", "c", "d"}, "too many file names, from 'c' on"},
        WrongUse{{"a", "b", "--extrude"}, "--extrude needs a value"},
        WrongUse{{"--extrude=", "a", "b"}, "--extrude needs a value"},
        WrongUse{{"--extrude", "abc", "a", "b"}, "--extrude: 'abc' is not a number"},
        WrongUse{{"--extrude", "1e999", "a", "b"}, "--extrude: '1e999' is not a number (Overflow)"},
        WrongUse{{"--extrude", "1,2", "a", "b"}, "--extrude: '1,2' is not a number"},
        WrongUse{{"--extrude", "1", "--extrude", "2", "a", "b"}, "--extrude given twice"},
        WrongUse{{"--name", "2x", "a", "b"},
                 "--name: '2x' is not an object name (a letter, then letters, digits or "
                 "underscores)"},
        WrongUse{{"--name=a-b", "a", "b"},
                 "--name: 'a-b' is not an object name (a letter, then letters, digits or "
                 "underscores)"},
        WrongUse{{"--name", "a", "--name", "b", "a", "b"}, "--name given twice"},
        WrongUse{{"--frobnicate", "a", "b"}, "unknown option '--frobnicate'"},
        WrongUse{{"-x", "a", "b"}, "unknown option '-x'"},
        WrongUse{{"a", "b", "--help"}, "--help stands alone"},
        WrongUse{{"", "b"}, "an empty file name"},
        WrongUse{
            {"--triangulate", "--extrude", "1", "a", "b"},
            "--triangulate fills an outline and --extrude stands walls on it: give one of them"},
        WrongUse{{"--triangulate=yes", "a", "b"}, "--triangulate takes no value"},
        WrongUse{{"--solid", "a", "b"},
                 "--solid closes an extrusion: give --extrude OFFSET with it"},
        WrongUse{{"--extrude", "0", "--solid", "a", "b"},
                 "--solid needs a height: an OFFSET of 0 encloses nothing"},
        WrongUse{{"--solid", "--extrude=-0", "a", "b"},
                 "--solid needs a height: an OFFSET of 0 encloses nothing"},
        WrongUse{
            {"--solid", "--triangulate", "--extrude", "1", "a", "b"},
            "--solid closes an extrusion and --triangulate fills an outline: give one of them"},
        WrongUse{
            {"--triangulate", "--solid", "a", "b"},
            "--solid closes an extrusion and --triangulate fills an outline: give one of them"},
        WrongUse{{"--solid=1", "--extrude", "1", "a", "b"}, "--solid takes no value"},
        WrongUse{{"--strict=yes", "a", "b"}, "--strict takes no value"},
        WrongUse{{"--strict", "--strict", "a", "b"}, "--strict given twice"},
        WrongUse{{"--format", "ply", "a", "b"},
                 "--format: 'ply' is not a format (scene, obj or stl)"},
        WrongUse{{"--format", "obj", "--format=stl", "a", "b"}, "--format given twice"},
        WrongUse{
            {"--format=stl", "a", "-"},
            "--format stl writes its triangle count at the end, so OUTPUT must be a file, not -"},
        WrongUse{{"--name", kLongName, "a", "b"},
                 "--name: the object name is longer than 255 characters"}),
    [](const auto& info) { return case_label(info.index, joined(info.param.arguments)); });

// The preview's wrong uses are told as the conversion's are, with status 2.
TEST(CommandLine, APreviewOfStandardInputIsAWrongUse) {
  // Refused while the arguments are read, before a scene is opened, which is why the status is 2
  // and not the 1 of a preview that fails.
  const Answered piped = answer({"--preview", "-"});
  EXPECT_EQ(piped.status, 2);
  EXPECT_TRUE(piped.err.starts_with(
      "trivert: --preview may read SCENE twice, so it must be a file, not -\n"))
      << piped.err;
}

// No argument reaches standard error with its control bytes: each message
// that shows one escapes it, so none can clear or retitle the terminal or
// forge a second line.
TEST(CommandLine, WrongUseMessagesEscapeTheArgumentsTheyShow) {
  // Each list sends its control bytes through a different message: an unknown option, an object
  // name, an offset and a surplus file name.
  for (auto arguments : {std::initializer_list<const char*>{"--bogus\x1b[31m", "a", "b"},
                         {"--name", "x\x1b]2;PWNED\a", "a", "b"},
                         {"--extrude", "1\ntrivert: b.vtx", "a", "b"},
                         {"a", "b", "c\r\x7f"}}) {
    const Answered wrong = answer(arguments);
    EXPECT_EQ(wrong.status, 2);
    // Cut at the first line end. If the line feed in the third list were written raw, this line
    // would stop short at it and hold no escape, and the last check would fail.
    const std::string first_line = wrong.err.substr(0, wrong.err.find('\n'));
    for (const char c : first_line) {
      // The cast matters where char is signed: a byte above 127 would otherwise be negative and
      // count as a control character. 127 is the delete character, a control that lies above the
      // printable range.
      EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 && c != 127) << first_line;
    }
    // Also requires a visible escape, so a message that silently dropped the control bytes would
    // not pass. One of the three is enough, since each list holds an escape byte, a line feed or a
    // carriage return.
    EXPECT_TRUE(first_line.find("\\e") != std::string::npos ||
                first_line.find("\\n") != std::string::npos ||
                first_line.find("\\r") != std::string::npos)
        << first_line;
  }
}

}  // namespace
}  // namespace trivert

namespace trivert {
namespace {

// Lost writes to standard output are failures: a line on standard error
// and 1, whether the writes were refused or standard output was closed.
TEST(CommandLineOutput, ALostWriteToStandardOutputIsAFailure) {
  struct Loss {
    const char* name;
    void (*lose)(MemoryStreams& streams);
    const char* line;
  };
  const Loss losses[] = {
      {"full", [](MemoryStreams& s) { s.refuse_output(PlatformError::kNoSpace); },
       "trivert: standard output: Disk full\n"},
      {"device error", [](MemoryStreams& s) { s.refuse_output(PlatformError::kIo); },
       "trivert: standard output: Device I/O error\n"},
      {"closed", [](MemoryStreams& s) { s.close_output(); },
       "trivert: standard output is closed\n"},
  };
  for (const Loss& loss : losses) {
    for (const char* argument : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(loss.name) + " " + argument);
      MemoryPlatform platform;
      loss.lose(platform.standard);
      EXPECT_EQ(answer_arguments({{argument}, std::nullopt}, platform), 1);
      EXPECT_EQ(platform.standard.errors(), loss.line);
    }
  }
}

// "-" as OUTPUT on a closed standard output is refused before the input is
// opened; a wrong use keeps its status.
TEST(CommandLineOutput, AClosedStandardOutputIsNamed) {
  MemoryPlatform platform;
  platform.standard.close_output();
  EXPECT_EQ(answer_arguments({{"missing.vtx", "-"}, std::nullopt}, platform), 1);
  EXPECT_EQ(platform.standard.errors(), "trivert: standard output is closed\n");
  EXPECT_EQ(answer_arguments({{"--bogus"}, std::nullopt}, platform), 2);
}

}  // namespace
}  // namespace trivert
