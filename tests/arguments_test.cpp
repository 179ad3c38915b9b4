// The conversion from the command line, against the built program: the
// same scene as the dialogue's, the shell's names, the one-line failures,
// the wrong uses, and a terminal left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "program_runner.h"
#include "random_list.h"
#include "scene_layout.h"
#include "tmux_session.h"
#include "warning_lines.h"

namespace trivert::testing {
namespace {

namespace fs = std::filesystem;

// Runs the built program with command-line arguments and checks its exit status, both output
// streams and the files it leaves. The expected scene is rarely spelled out: dialogue_scene
// converts the same in.vtx through the questions and answers, and the two results must match byte
// for byte. Tables drive the file-name and wrong-use cases, and tests in a tmux session cover what
// needs a real terminal. Exit status 0 stands for a finished conversion, 1 for one that failed and
// 2 for a wrong use.
const std::string kPolygonAnswers = "n";

std::vector<std::pair<std::string, std::string>> lists_to_compare() {
  std::vector<std::pair<std::string, std::string>> lists;
  const fs::path examples = examples_folder();
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(examples, missing)) {
    if (entry.path().extension() == ".vtx") {
      lists.emplace_back(entry.path().stem().string(), read_file(entry.path()));
    }
  }
  std::sort(lists.begin(), lists.end());
  lists.emplace_back("random", random_list(300, 18, Spellings::kEveryForm));
  lists.emplace_back("ten_thousand", random_list(10000, 4, Spellings::kEveryForm));
  return lists;
}

// The scene the dialogue writes for in.vtx with the extrusion answer and
// offset given.
std::string dialogue_scene(const TempFolder& folder, const std::string& extrusion,
                           const std::string& offset = "") {
  // Each call writes dialog.inc anew in the caller's folder, and in.vtx must be there already. A
  // failed run is recorded but does not stop the caller, which then compares whatever the file
  // holds.
  const RunResult run = run_trivert(folder, answers("in.vtx", "dialog.inc", extrusion, offset));
  EXPECT_EQ(run.status, 0) << run.output;
  return folder.read("dialog.inc");
}

class SameSceneAsTheDialogue
    : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

// Both modes, each over an existing longer output that must be replaced.
TEST_P(SameSceneAsTheDialogue, InBothModes) {
  TempFolder folder;
  folder.write("in.vtx", GetParam().second);
  // For a scene shorter than 200000 bytes, an output that was overwritten but not cut off would
  // still end in these letters.
  const std::string old_content(200000, 'o');
  // An empty mode means no option at all, which is the polygon conversion.
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{}, std::vector<std::string>{"--extrude", "2.5"}}) {
    const bool extrusion = !mode.empty();
    SCOPED_TRACE(extrusion ? "extrusion" : "polygon");
    folder.write("args.inc", old_content);
    std::vector<std::string> arguments = mode;
    arguments.insert(arguments.end(), {"in.vtx", "args.inc"});
    const RunResult run = run_with_arguments(folder, arguments);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "");
    // The check is on what failure_lines returns, not on the whole of standard error as in
    // ShellNames.
    EXPECT_EQ(failure_lines(run.errors), "");
    const std::string scene = folder.read("args.inc");
    // EXPECT_TRUE on the comparison keeps a mismatch to one short message; EXPECT_EQ would print
    // both scenes, which for ten thousand vertices are huge.
    EXPECT_TRUE(scene == (extrusion ? dialogue_scene(folder, "y", "2.5")
                                    : dialogue_scene(folder, kPolygonAnswers)))
        << "the scenes differ";
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, SameSceneAsTheDialogue, ::testing::ValuesIn(lists_to_compare()),
                         [](const auto& info) { return info.param.first; });

// The input and output as the shell names them, and what becomes of them.
struct NameCase {
  // Becomes the test's name once its blanks are turned into underscores, so it may hold only
  // letters, digits and blanks.
  std::string what;
  std::vector<std::string> arguments;
  int status = 0;
  // Compared with the whole of standard error, so it includes the final line feed and is empty for
  // a success.
  std::string error;  // the line on standard error
  // The file that must then hold the polygon scene of in.vtx; "-" for
  // standard output, empty for none.
  std::string scene{};
  std::string standard_input{};
  // Shell text run ahead of the program. In the last row "exec >> in.vtx;" makes the input file
  // the program's standard output; appending leaves the file whole, where a single > would empty
  // it before the program started.
  std::string prefix{};
};

// With ".vertices" the name has 249 characters, just under the 255 bytes that common file systems
// allow for one name. It must be defined before kNames, which uses it during initialisation.
const std::string kLongName(240, 'n');

const NameCase kNames[] = {
    {"long names", {kLongName + ".vertices", kLongName + ".scene"}, 0, "", kLongName + ".scene"},
    {"blanks and commas",
     {"my drawing, rev 2.vtx", "my scene, rev 2.inc"},
     0,
     "",
     "my scene, rev 2.inc"},
    {"standard streams", {"-", "-"}, 0, "", "-", kHeaderInput + "1 2 3\r\n4 5 6\r\n7 8 9\r\n"},
    {"standard input",
     {"-", "out.inc"},
     0,
     "",
     "out.inc",
     kHeaderInput + "1 2 3\r\n4 5 6\r\n7 8 9\r\n"},
    {"output in a missing folder",
     {"in.vtx", "nowhere/out.inc"},
     1,
     "trivert: nowhere/out.inc: Path not found\n"},
    {"missing input", {"missing.vtx", "out.inc"}, 1, "trivert: missing.vtx: File not found\n"},
    {"folder as input", {"folder", "out.inc"}, 1, "trivert: folder: Path/File access error\n"},
    {"input as output", {"in.vtx", "./in.vtx"}, 1, "trivert: ./in.vtx: File already open\n"},
    {"input through a link", {"in.vtx", "link.inc"}, 1, "trivert: link.inc: File already open\n"},
    {"standard output onto the input",
     {"in.vtx", "-"},
     1,
     "trivert: -: File already open\n",
     "",
     "",
     "exec >> in.vtx;"},
};

class ShellNames : public ::testing::TestWithParam<NameCase> {};

// The folder is laid out the same for every row, so a row only picks names from it. The rows that
// read standard input send the same bytes as in.vtx holds, which lets one expected scene serve
// them all.
TEST_P(ShellNames, AreOpenedAsGiven) {
  const NameCase& name = GetParam();
  TempFolder folder;
  const std::string input = kHeaderInput + "1 2 3\r\n4 5 6\r\n7 8 9\r\n";
  for (const char* file : {"in.vtx", "my drawing, rev 2.vtx"}) folder.write(file, input);
  folder.write(kLongName + ".vertices", input);
  fs::create_directory(folder.path() / "folder");
  // The target is relative to the link's own folder, so writing to link.inc would write over
  // in.vtx.
  fs::create_symlink("in.vtx", folder.path() / "link.inc");
  // Taken before the run under test, while in.vtx is certain to be as written above.
  const std::string expected = dialogue_scene(folder, kPolygonAnswers);
  fs::remove(folder.path() / "dialog.inc");

  // The prefix comes before the standard input here, the reverse of their order in NameCase.
  const RunResult run =
      run_with_arguments(folder, name.arguments, name.prefix, name.standard_input);
  EXPECT_EQ(run.status, name.status);
  EXPECT_EQ(run.errors, name.error);
  // Holds for failures too: a program that opened its output before noticing that it is also the
  // input would have emptied the file.
  EXPECT_EQ(folder.read("in.vtx"), input);
  if (name.scene == "-") {
    EXPECT_EQ(run.output, expected);
  } else {
    EXPECT_EQ(run.output, "");
  }
  if (!name.scene.empty() && name.scene != "-") {
    EXPECT_EQ(folder.read(name.scene), expected);
  }
  // Matters for the rows that name a good output but a bad input: the output must not be created
  // before the input is known to open.
  if (name.status != 0) {
    EXPECT_FALSE(folder.exists("out.inc"));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ShellNames, ::testing::ValuesIn(kNames), [](const auto& info) {
  std::string label = info.param.what;
  std::replace(label.begin(), label.end(), ' ', '_');
  return label;
});

// A real full disk: the shell's file-size limit counts 512-byte blocks. The
// output was being written beside the old one, which stays as it was (or
// absent), and nothing is left beside it.
TEST(ArgumentsFailure, DiskFullNamesTheOutputAndLeavesTheOldOne) {
  TempFolder folder;
  std::string input = kHeaderInput;
  for (int i = 0; i < 200; ++i) input += std::to_string(i) + ".25 -7.5 0\r\n";
  folder.write("in.vtx", input);
  for (int blocks : {2, 1, 7}) {
    SCOPED_TRACE(blocks);
    const bool old = blocks != 2;
    if (old) folder.write("out.inc", "the old scene\r\n");
    const RunResult run = run_with_arguments(folder, {"in.vtx", "out.inc"},
                                             "ulimit -f " + std::to_string(blocks) + ";");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "trivert: out.inc: Disk full\n");
    EXPECT_EQ(folder.exists("out.inc"), old);
    if (old) {
      EXPECT_EQ(folder.read("out.inc"), "the old scene\r\n");
    }
    EXPECT_FALSE(folder.exists(".out.inc.trivert-new"));
  }
}

// The record counts from 1, the header and the comment record included;
// the scene is what the dialogue leaves after the same Overflow.
TEST(ArgumentsFailure, AnOverflowInAnExtrusionNamesItsRecord) {
  TempFolder folder;
  // Seven header records, "1 2 3" as the eighth and the comment as the ninth make "4 5 1e38" the
  // tenth. Its top is 1e38 + 3e38 = 4e38, above the largest single of about 3.4e38, while 3 + 3e38
  // before it still fits.
  folder.write("in.vtx", kHeaderInput + "1 2 3\r\n/* top */\r\n4 5 1e38\r\n4 5 3e38\r\n");
  const RunResult run = run_with_arguments(folder, {"--extrude", "3e38", "in.vtx", "out.inc"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "trivert: in.vtx:10: Overflow\n");
  const RunResult dialogue = run_trivert(folder, answers("in.vtx", "dialog.inc", "y", "3e38"));
  EXPECT_TRUE(has_report_line(dialogue.output, "Overflow")) << dialogue.output;
  EXPECT_EQ(folder.read("out.inc"), folder.read("dialog.inc"));
}

TEST(ArgumentsName, DeclaresTheObjectAndChangesNothingElse) {
  TempFolder folder;
  folder.write("in.vtx", random_list(50, 2, Spellings::kEveryForm));
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{}, std::vector<std::string>{"--extrude=-1.25"}}) {
    const bool extrusion = !mode.empty();
    SCOPED_TRACE(extrusion ? "extrusion" : "polygon");
    std::vector<std::string> arguments = mode;
    arguments.insert(arguments.end(), {"--name", "Part_2", "in.vtx", "named.inc"});
    const RunResult run = run_with_arguments(folder, arguments);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::string expected =
        extrusion ? dialogue_scene(folder, "y", "-1.25") : dialogue_scene(folder, kPolygonAnswers);
    const std::string declaring = "\r\nDeclare Name =                /* Declare Object */\r\n";
    ASSERT_NE(expected.find(declaring), std::string::npos);
    expected.replace(expected.find(declaring), declaring.size(),
                     "\r\nDeclare Part_2 =                /* Declare Object */\r\n");
    EXPECT_TRUE(folder.read("named.inc") == expected) << "more than the declaring line differs";
  }
}

struct WrongUse {
  std::string what;
  std::vector<std::string> arguments;
  // The message without the leading "trivert: " and without its line feed; the test adds both.
  std::string line;
};

class WrongUses : public ::testing::TestWithParam<WrongUse> {};

// The names in the folder; the runner's own files are there after every run.
std::set<fs::path> files_in(const TempFolder& folder) {
  std::set<fs::path> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    names.insert(entry.path().filename());
  }
  return names;
}

// Each says what is wrong, then gives the synopsis, and creates nothing.
TEST_P(WrongUses, SayWhatIsWrongThenGiveTheUsage) {
  TempFolder folder;
  // The input exists, so a row cannot fail merely because its file is missing.
  folder.write("in.vtx", kHeaderInput + "1 2 3\r\n");
  // The help's first paragraph is the synopsis; a wrong use shows only that.
  const std::string help = run_with_arguments(folder, {"--help"}).output;
  // Adding 1 keeps the first of the two line feeds, so the synopsis ends its last line: "a\n\nb"
  // gives "a\n".
  const std::string synopsis = help.substr(0, help.find("\n\n") + 1);
  // Listed after the help run, so that the runner's own files are already in the set and do not
  // count as created by the run below.
  const std::set<fs::path> before = files_in(folder);
  const RunResult run = run_with_arguments(folder, GetParam().arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "trivert: " + GetParam().line + "\n" + synopsis + "Try 'trivert --help' for more.\n");
  EXPECT_EQ(files_in(folder), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WrongUses,
    ::testing::Values(
        WrongUse{"NoNames", {"--extrude", "1"}, "missing INPUT and OUTPUT"},
        WrongUse{"OneName", {"in.vtx"}, "missing OUTPUT"},
        WrongUse{
            "ThreeNames", {"in.vtx", "a.inc", "b.inc"}, "too many file names, from 'b.inc' on"},
        WrongUse{
            "ExtrudeWithoutValue", {"in.vtx", "out.inc", "--extrude"}, "--extrude needs a value"},
        WrongUse{"OffsetNotANumber",
                 {"--extrude", "abc", "in.vtx", "out.inc"},
                 "--extrude: 'abc' is not a number"},
        WrongUse{"OffsetOverflow",
                 {"--extrude", "1e999", "in.vtx", "out.inc"},
                 "--extrude: '1e999' is not a number (Overflow)"},
        WrongUse{"NameWithDigitFirst",
                 {"--name", "2x", "in.vtx", "out.inc"},
                 "--name: '2x' is not an object name (a letter, then letters, digits or "
                 "underscores)"},
        WrongUse{"NameWithHyphen",
                 {"--name", "a-b", "in.vtx", "out.inc"},
                 "--name: 'a-b' is not an object name (a letter, then letters, digits or "
                 "underscores)"},
        WrongUse{"UnknownOption", {"--force", "in.vtx", "out.inc"}, "unknown option '--force'"}),
    [](const auto& info) { return info.param.what; });

// In a real terminal: nothing drawn, the settings as they were.
class ArgumentsInATerminal : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running.
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
  std::string command(const std::string& arguments) const {
    // Only the program's path is quoted; the arguments are shell text and are split at their
    // blanks.
    return shell_quote(TRIVERT_BINARY) + " " + arguments;
  }
  TempFolder folder;
};

TEST_F(ArgumentsInATerminal, LeavesTheTerminalAlone) {
  folder.write("in.vtx", kHeaderInput + "1 2 3\r\n4 5 6\r\n7 8 9\r\n");
  TmuxSession session(folder, command("in.vtx out.inc"));
  EXPECT_EQ(session.wait_for_exit(), 0);
  EXPECT_EQ(session.settings_after(), session.settings_before());
  for (const std::string& row : session.rows()) EXPECT_EQ(row, "");
  EXPECT_EQ(session.left_unread(), "");
  EXPECT_EQ(folder.read("out.inc").substr(0, kHeaderOutput.size()), kHeaderOutput);
}

// Standard input from the terminal is read as the terminal gives it, line
// by line, until Ctrl-D; the lines end with line feeds.
TEST_F(ArgumentsInATerminal, ReadsTheTerminalAsItIsSetUp) {
  TmuxSession session(folder, command("- out.inc"));
  // Seven lines for the header, then three vertices, the fewest that give a triangle.
  for (const char* line : {"h1", "h2", "h3", "h4", "h5", "h6", "h7", "1 2 3", "4 5 6", "7 8 9"}) {
    session.type(line);
    session.keys("Enter");
  }
  // Ctrl-D means end of input only at the start of a line, so it has to follow the last Enter.
  session.keys("C-d");
  EXPECT_EQ(session.wait_for_exit(), 0);
  EXPECT_EQ(session.settings_after(), session.settings_before());
  // The typed lines again as a file with bare line feeds, written once the session's program has
  // ended, to get the expected scene from the dialogue.
  folder.write("in.vtx", "h1\nh2\nh3\nh4\nh5\nh6\nh7\n1 2 3\n4 5 6\n7 8 9\n");
  EXPECT_EQ(folder.read("out.inc"), dialogue_scene(folder, kPolygonAnswers));
}

// The break signal ends the program as it ends any command. (Ctrl-C typed
// in the pane would end the session's shell as well.)
TEST_F(ArgumentsInATerminal, TheBreakSignalEndsItAsTheSystemDoes) {
  TmuxSession session(folder, command("- out.inc"));
  // One header line and no end of input leave the program waiting for more when the signal comes.
  session.type("h1");
  session.keys("Enter");
  session.signal("INT");
  // A shell reports a command ended by a signal as 128 plus the signal's number, and SIGINT is 2.
  EXPECT_EQ(session.wait_for_exit(), 130);
  EXPECT_EQ(session.settings_after(), session.settings_before());
}

}  // namespace
}  // namespace trivert::testing
