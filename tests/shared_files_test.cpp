// The built program among other programs and other runs of itself: standard
// output sent back onto the input, a FIFO whose writer comes late, standard
// input that is a file, two runs after one file. Each run is bounded by
// `timeout`, so a program that waits or writes for ever fails its test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "program_runner.h"
#include "robustness_checks.h"
#include "scene_layout.h"
#include "tmux_session.h"

namespace trivert::testing {
namespace {

const std::string kSquare = kHeaderInput + "0 0 0\r\n4 0 0\r\n4 4 0\r\n0 4 0\r\n";

// Runs a shell script in the folder; gives what it echoed to .status.
int run_script(const TempFolder& folder, const std::string& script) {
  folder.write(".script", script);
  const std::string command = "cd " + shell_quote(folder.path().string()) +
                              " && TRIVERT=" + shell_quote(TRIVERT_BINARY) + " sh .script";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("script failed: " + script);
  return std::stoi(folder.read(".status"));
}

// The scene of `input` as a plain run on a regular file makes it.
std::string scene_of(const std::string& input) {
  TempFolder folder;
  folder.write("in.vtx", input);
  RunResult run = run_with_arguments(folder, {"in.vtx", "out.inc"});
  EXPECT_EQ(run.status, 0);
  return folder.read("out.inc");
}

// Standard output appended to or opened onto the input, and the scene sent
// to standard output by a device word: "File already open", and the scene
// never lands in the input. (The dialogue's own lines still go to standard
// output, as they always do.)
struct OutputOntoInput {
  const char* redirection;
  const char* device;
};

void PrintTo(const OutputOntoInput& c, std::ostream* out) {
  *out << c.redirection << " " << c.device;
}

class DeviceWordOntoTheInput : public ::testing::TestWithParam<OutputOntoInput> {};

TEST_P(DeviceWordOntoTheInput, IsFileAlreadyOpen) {
  TempFolder folder;
  folder.write("in.vtx", kSquare);
  folder.write(".answers", answers("in.vtx", GetParam().device, "n"));
  const int status =
      run_script(folder, "timeout 5 \"$TRIVERT\" < .answers " +
                             std::string(GetParam().redirection) + " in.vtx; echo $? > .status\n");
  EXPECT_EQ(status, 1);
  const std::string after = folder.read("in.vtx");
  EXPECT_LT(after.size(), 4096u);
  EXPECT_TRUE(has_report_line(after, "File already open")) << after;
  EXPECT_EQ(after.find("End_Triangle"), std::string::npos);
  EXPECT_EQ(after.find("Declare Name"), std::string::npos);
  if (std::string(GetParam().redirection) == ">>") {
    EXPECT_EQ(after.rfind(kSquare, 0), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Redirections, DeviceWordOntoTheInput,
                         ::testing::Values(OutputOntoInput{">>", "SCRN:"},
                                           OutputOntoInput{">>", "cons:"},
                                           OutputOntoInput{"1<>", "SCRN:"},
                                           OutputOntoInput{"1<>", "CONS:"}));

// The FIFO's writer opens a second after the program: the program waits for
// it as cat would and converts what it wrote. A program that took the FIFO
// for empty would have finished before the writer came (and the writer,
// finding no reader, gives up after its timeout).
TEST(LateFifoWriter, IsWaitedForByTheCommandLineAndTheDialogue) {
  const std::string expected = scene_of(kSquare);
  const std::string program[] = {"\"$TRIVERT\" p.vtx out.inc", "\"$TRIVERT\" < .answers > .stdout"};
  for (const std::string& run : program) {
    SCOPED_TRACE(run);
    TempFolder folder;
    folder.write("data.vtx", kSquare);
    folder.write(".answers", answers("p.vtx", "out.inc", "n"));
    const int status = run_script(
        folder, "mkfifo p.vtx\n(sleep 1; timeout 10 sh -c 'cat data.vtx > p.vtx') &\ntimeout 20 " +
                    run + "; echo $? > .status; wait\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(folder.read("out.inc"), expected);
  }
}

// Ctrl-C typed while the dialogue waits for a FIFO's writer breaks it off,
// as it would a question: *Break*, status 130, the terminal as it was.
TEST(LateFifoWriter, CtrlCAtTheKeyboardBreaksTheDialoguesWait) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  ASSERT_EQ(std::system(("mkfifo " + shell_quote((folder.path() / "p.vtx").string())).c_str()), 0);
  TmuxSession session(folder, shell_quote(TRIVERT_BINARY));
  ASSERT_TRUE(session.wait_for("Input  Filename ? "));
  session.type("p.vtx");
  session.keys("Enter");
  session.type("out.inc");
  session.keys("Enter");
  session.type("n");
  session.keys("Enter");
  // The files are opened once the questions are answered: the wait begins.
  ASSERT_TRUE(session.wait_for("Extrusion (y/n) ? n"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session.keys("C-c");
  ASSERT_TRUE(session.wait_for("*Break*"));
  ASSERT_TRUE(session.wait_for("Hit any key to return to system"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the key wait's pause
  session.type("k");
  EXPECT_EQ(session.wait_for_exit(), 130);
  EXPECT_EQ(session.settings_after(), session.settings_before());
}

// A Ctrl-Z ends a disk file's data, and standard input redirected from a
// regular file is a disk file; from a pipe it is a device, where Ctrl-Z is an
// ordinary byte.
TEST(StandardInputFromAFile, EndsAtCtrlZAsTheNamedFileDoes) {
  const std::string input = kSquare + "\x1a" + "9 9 9\r\n";
  TempFolder folder;
  folder.write("dos.vtx", input);
  RunResult named = run_with_arguments(folder, {"dos.vtx", "a.inc"});
  RunResult redirected = run_with_arguments(folder, {"-", "b.inc"}, "", input);
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(redirected.status, 0);
  EXPECT_EQ(folder.read("b.inc"), folder.read("a.inc"));
  EXPECT_EQ(folder.read("b.inc"), scene_of(kSquare));
  EXPECT_EQ(run_script(folder, "cat dos.vtx | \"$TRIVERT\" - c.inc; echo $? > .status\n"), 0);
  EXPECT_NE(folder.read("c.inc").find("\x1a"), std::string::npos);
}

// `-` as the output is never cut, so >> appends the scene after what was
// there.
TEST(StandardOutputAsTheScene, AppendsAndIsTheNamedFilesScene) {
  TempFolder folder;
  folder.write("in.vtx", kSquare);
  folder.write("log.inc", "before\r\n");
  EXPECT_EQ(run_script(folder, "\"$TRIVERT\" in.vtx - >> log.inc; echo $? > .status\n"), 0);
  EXPECT_EQ(folder.read("log.inc"), "before\r\n" + scene_of(kSquare));
}

// The first run is held open on a FIFO input whose writer the script keeps
// open, and holds its output locked (flock(1) waits until it does, so no
// timing is guessed). Meanwhile a second run can neither write that output
// nor read it, and leaves it as it was; the first then ends whole.
TEST(TwoRunsOnOneFile, TheSecondIsRefusedAndTheFirstEndsWhole) {
  const std::string tail = "1 5 0\r\n";
  TempFolder folder;
  folder.write("first.vtx", kSquare);
  folder.write("tail.vtx", tail);
  folder.write("hexagon.vtx", kSquare);
  folder.write("shared.inc", "old content\r\n");
  const int status =
      run_script(folder,
                 "mkfifo p.vtx\n"
                 "timeout 20 \"$TRIVERT\" p.vtx shared.inc & first=$!\n"
                 "exec 3> p.vtx\n"
                 "cat first.vtx >&3\n"
                 "n=0; while flock -n shared.inc true; do sleep 0.05; n=$((n+1)); "
                 "[ $n -gt 200 ] && break; done\n"
                 "cp shared.inc before.inc\n"
                 "\"$TRIVERT\" hexagon.vtx shared.inc 2> write.err; echo $? > write.status\n"
                 "\"$TRIVERT\" shared.inc other.inc 2> read.err; echo $? > read.status\n"
                 "printf 'hexagon.vtx\\r\\nshared.inc\\r\\nn\\r\\n' | \"$TRIVERT\" > dialogue.out; "
                 "echo $? > dialogue.status\n"
                 "cmp -s before.inc shared.inc; echo $? > untouched.status\n"
                 "cat tail.vtx >&3; exec 3>&-\n"
                 "wait $first; echo $? > .status\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(folder.read("write.status"), "1\n");
  EXPECT_EQ(folder.read("write.err"), "trivert: shared.inc: Permission denied\n");
  EXPECT_EQ(folder.read("read.status"), "1\n");
  EXPECT_EQ(folder.read("read.err"), "trivert: shared.inc: Permission denied\n");
  EXPECT_FALSE(folder.exists("other.inc"));
  EXPECT_EQ(folder.read("dialogue.status"), "1\n");
  EXPECT_TRUE(has_report_line(folder.read("dialogue.out"), "Permission denied"));
  EXPECT_EQ(folder.read("untouched.status"), "0\n");
  EXPECT_EQ(folder.read("shared.inc"), scene_of(kSquare + tail));
}

// A name longer than the system takes: no file can be made under it.
TEST(UnfollowableOutputName, TooLongIsPathNotFound) {
  TempFolder folder;
  folder.write("in.vtx", kSquare);
  const std::string name(300, 'n');
  RunResult run = run_with_arguments(folder, {"in.vtx", name});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "trivert: " + name + ": Path not found\n");
}

}  // namespace
}  // namespace trivert::testing
