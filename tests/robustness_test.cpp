// Faults of the machine around the built program: a disk that fills up, an
// output that cannot be written, an input that is not a readable file or
// changes while it is read, and signals at a question in a real terminal.
// Whatever happens, the input stays as it was, the scene file holds a true
// prefix of the complete scene, and the terminal gets its settings back.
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

std::string polygon(int vertices) {
  std::string input = kHeaderInput;
  for (int i = 0; i < vertices; ++i)
    input += std::to_string(i) + ".25 -7.5 " + std::to_string(i % 7) + "\r\n";
  return input;
}

// How many bytes one unit of the shell's file-size limit stands for (512 or
// 1024, depending on the shell).
std::size_t file_size_unit(const TempFolder& folder) {
  const std::string probe = shell_quote((folder.path() / ".probe").string());
  std::system(("ulimit -f 1; head -c 4096 /dev/zero > " + probe + " 2>/dev/null").c_str());
  return std::filesystem::file_size(folder.path() / ".probe");
}

// At every limit the scene file holds exactly as many bytes of the complete
// scene as the limit lets through, and the report names "Disk full" even when
// the closing block is what met the limit. An old file of that name is gone.
TEST(DiskFull, EverySizeLeavesAnExactPrefixInBothModes) {
  TempFolder folder;
  const std::string input = polygon(60);
  folder.write("in.vtx", input);
  const std::size_t unit = file_size_unit(folder);
  for (const char* extrusion : {"n", "y"}) {
    ASSERT_EQ(run_trivert(folder, answers("in.vtx", "full.inc", extrusion, "2.5")).status, 0);
    const std::string full = folder.read("full.inc");
    const std::size_t last = (full.size() - 1) / unit;  // the limit just short of it
    for (std::size_t units = 1; units <= last; ++units) {
      SCOPED_TRACE(std::string(extrusion) + " at " + std::to_string(units * unit) + " bytes");
      folder.write("out.inc", std::string(3 * full.size(), 'o'));
      RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", extrusion, "2.5"),
                                  "ulimit -f " + std::to_string(units) + ";");
      expect_report(run, "Disk full");
      EXPECT_EQ(folder.read("out.inc"), full.substr(0, units * unit));
      EXPECT_EQ(folder.read("in.vtx"), input);
    }
  }
}

// Outputs that exist but cannot be written, and inputs that are not files to
// read. The report names the reason; no file is created or changed.
TEST(UnwritableOutput, ReadOnlyFolderAndReadOnlyFileSystem) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput);
  std::filesystem::create_directory(folder.path() / "locked");
  std::filesystem::permissions(folder.path() / "locked", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec |
                                                             std::filesystem::perms::others_read |
                                                             std::filesystem::perms::others_exec);
  const std::optional<std::string> user = as_ordinary_user(folder);
  if (!user) GTEST_SKIP() << "running as root without a way to drop privileges";
  expect_report(run_trivert(folder, answers("in.vtx", "locked/out.inc", "n"), *user),
                "Path/File access error");
  EXPECT_FALSE(folder.exists("locked/out.inc"));
  if (std::system("test -d /proc/sys && ! touch /proc/sys/.trivert 2>/dev/null") == 0) {
    RunResult run = run_trivert(folder, answers("in.vtx", "/proc/sys/out.inc", "n"));
    EXPECT_EQ(run.status, 1) << run.output;
  }
  EXPECT_EQ(folder.read("in.vtx"), kHeaderInput);
}

TEST(UnreadableInput, FolderAndNoPermission) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "in.vtx");
  expect_report(run_trivert(folder, answers("in.vtx", "out.inc", "n")), "Path/File access error");
  EXPECT_FALSE(folder.exists("out.inc"));

  folder.write("secret.vtx", kHeaderInput);
  std::filesystem::permissions(folder.path() / "secret.vtx", std::filesystem::perms::none);
  const std::optional<std::string> user = as_ordinary_user(folder);
  if (!user) GTEST_SKIP() << "running as root without a way to drop privileges";
  expect_report(run_trivert(folder, answers("secret.vtx", "out.inc", "n"), *user),
                "Path/File access error");
  EXPECT_FALSE(folder.exists("out.inc"));
}

// Runs the program with the three answers, then does `meanwhile` in the shell
// while the offset question waits (both files are open and the first block of
// the input has been read), then gives the offset.
RunResult run_with_change_at_offset(const TempFolder& folder, const std::string& meanwhile) {
  const std::string command = "cd " + shell_quote(folder.path().string()) +
                              " && { printf 'in.vtx\\r\\nout.inc\\r\\ny\\r\\n'; " + "sleep 0.5; " +
                              meanwhile + "; printf '1\\r\\n'; } | " + shell_quote(TRIVERT_BINARY) +
                              " > .stdout 2> .stderr; echo $? > .status";
  std::system(command.c_str());
  return {std::stoi(folder.read(".status")), folder.read(".stdout"), folder.read(".stderr")};
}

TEST(ChangingInput, RemovedAfterOpeningIsStillReadWhole) {
  TempFolder reference;
  reference.write("in.vtx", polygon(100));
  expect_complete(run_trivert(reference, answers("in.vtx", "out.inc", "y", "1")));

  TempFolder folder;
  folder.write("in.vtx", polygon(100));
  expect_complete(run_with_change_at_offset(folder, "rm in.vtx"));
  EXPECT_EQ(folder.read("out.inc"), reference.read("out.inc"));
}

// A copy cut short while it is read: the scene is that of the bytes that were
// still there, ended in order.
TEST(ChangingInput, CutShortWhileReadGivesTheSceneOfWhatIsLeft) {
  const std::string input = polygon(100);
  const std::size_t kept = 1500;  // past the first block, inside a record
  TempFolder reference;
  reference.write("in.vtx", input.substr(0, kept));
  expect_complete(run_trivert(reference, answers("in.vtx", "out.inc", "y", "1")));

  TempFolder folder;
  folder.write("in.vtx", input);
  expect_complete(
      run_with_change_at_offset(folder, "truncate -s " + std::to_string(kept) + " in.vtx"));
  EXPECT_EQ(folder.read("out.inc"), reference.read("out.inc"));
}

constexpr std::size_t kLargeBlock = 16 * 1024;

// The storage for the longest record (32 KiB) is refused as the input opens:
// "Out of memory", and no scene file is made.
TEST(OutOfMemory, AtTheOpeningIsReportedAndNoSceneIsMade) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "1 2 3\r\n");
  expect_report(
      run_trivert(folder, answers("in.vtx", "out.inc", "n"), refusing_allocations(kLargeBlock)),
      "Out of memory");
  EXPECT_FALSE(folder.exists("out.inc"));
}

// The record storage is let through; the text of a vertex with a 20,000
// character X is not. The conversion stops there: the scene is closed after
// the triangles before it, then the failure is reported.
TEST(OutOfMemory, DuringTheConversionTheSceneIsClosedThenReported) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "1 0 0\r\n0 1 0\r\n0 0 1\r\n" + std::string(20'000, '7') +
                             " 0 0\r\n1 1 1\r\n");
  expect_report(
      run_trivert(folder, answers("in.vtx", "out.inc", "n"), refusing_allocations(kLargeBlock, 2)),
      "Out of memory");
  EXPECT_EQ(folder.read("out.inc"),
            kHeaderOutput + kSceneHeader +
                triangle("1           0           0         ", "0           1           0         ",
                         "0           0           1         ") +
                kClosingBlock);
}

// From the command line the same failures concern no file: one line without
// a name, and no scene where the opening failed.
TEST(OutOfMemory, FromTheCommandLineIsOneLineWithoutAName) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "1 0 0\r\n0 1 0\r\n0 0 1\r\n" + std::string(20'000, '7') +
                             " 0 0\r\n1 1 1\r\n");
  for (int after : {0, 2}) {
    SCOPED_TRACE(after);
    const RunResult run =
        run_with_arguments(folder, {"in.vtx", "out.inc"}, refusing_allocations(kLargeBlock, after));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "trivert: Out of memory\n");
    // Never begun, or begun beside where it was to be and removed again.
    EXPECT_FALSE(folder.exists("out.inc"));
    EXPECT_FALSE(folder.exists(".out.inc.trivert-new"));
  }
}

// At the terminal the report waits for a key like any other, and the
// terminal is handed back as it was.
TEST(OutOfMemory, AtTheTerminalTheReportWaitsAndTheTerminalComesBack) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput);
  TmuxSession session(folder,
                      refusing_allocations(kLargeBlock) + " " + shell_quote(TRIVERT_BINARY));
  ASSERT_TRUE(session.wait_for("Input  Filename ? "));
  for (const char* answer : {"in.vtx", "out.inc", "n"}) {
    session.type(answer);
    session.keys("Enter");
  }
  ASSERT_TRUE(session.wait_for("Hit any key to return to system"));
  EXPECT_EQ(session.rows()[18].rfind("Out of memory in line No line number in module TRIVERT ", 0),
            0u)
      << session.rows()[18];
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past the key wait's pause
  session.type("k");
  EXPECT_EQ(session.wait_for_exit(), 1);
  EXPECT_EQ(session.settings_after(), session.settings_before());
  EXPECT_FALSE(folder.exists("out.inc"));
}

// SIGINT at a question whose answers come from a pipe that stays open: the
// question is broken off as at the keyboard. The program is sent the signal
// until it ends (at most three seconds); the pipe closes after five, which
// would end the run with "Input past end of file" instead.
struct PipedBreak {
  const char* name;
  std::string given;  // the answers before the question
  std::string prompt;
};

void PrintTo(const PipedBreak& piped, std::ostream* out) { *out << piped.name; }

class BreakWithPipedAnswers : public ::testing::TestWithParam<PipedBreak> {};

TEST_P(BreakWithPipedAnswers, EndsTheRunAsABreak) {
  TempFolder folder;
  folder.write("in.vtx", polygon(5));
  folder.write(".given", GetParam().given);
  const std::string command =
      "cd " + shell_quote(folder.path().string()) + " && mkfifo .pipe && { " +
      "{ cat .given; sleep 5; } > .pipe 2>/dev/null & " + shell_quote(TRIVERT_BINARY) +
      " < .pipe > .stdout 2> .stderr & pid=$!; " + "for i in $(seq 100); do grep -qF " +
      shell_quote(GetParam().prompt) + " .stdout && break; sleep 0.05; done; sleep 0.1; " +
      "for i in $(seq 30); do kill -INT $pid 2>/dev/null || break; sleep 0.1; done; " +
      "wait $pid; echo $? > .status; } < /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string output = folder.read(".stdout");
  EXPECT_EQ(folder.read(".status"), "130\n") << output;
  EXPECT_TRUE(output.ends_with(GetParam().prompt + "*Break*\r\n")) << output;
  EXPECT_EQ(folder.read(".stderr"), "");
  EXPECT_EQ(folder.exists("out.inc"), GetParam().given.ends_with("y\r\n"));
  EXPECT_EQ(folder.read("out.inc"),
            folder.exists("out.inc") ? kHeaderOutput + kSceneHeader : std::string());
}

INSTANTIATE_TEST_SUITE_P(Questions, BreakWithPipedAnswers,
                         ::testing::Values(PipedBreak{"Input", "", "Input  Filename ? "},
                                           PipedBreak{"Output", "in.vtx\r\n", "Output Filename ? "},
                                           PipedBreak{
                                               "Extrusion", "in.vtx\r\nout.inc\r\n",
                                               "Is the data file a Z Axis Extrusion (y/n) ? "},
                                           PipedBreak{"Offset", "in.vtx\r\nout.inc\r\ny\r\n",
                                                      "Enter Z Extrusion Value ? "}),
                         [](const auto& info) { return std::string(info.param.name); });

// Signals in a real terminal: the program ends with 128 + the signal, the
// terminal settings are those the shell had before, and the input is untouched.
struct Ending {
  const char* signal;
  int status;
  bool at_offset;  // at the offset question, with both files open
};

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.signal
       << (ending.at_offset ? " at the offset question" : " at the first question");
}

class SignalAtAQuestion : public ::testing::TestWithParam<Ending> {};

TEST_P(SignalAtAQuestion, RestoresTheTerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  folder.write("in.vtx", polygon(5));
  TmuxSession session(folder);
  ASSERT_TRUE(session.wait_for("Input  Filename ? "));
  if (GetParam().at_offset) {
    for (const char* answer : {"in.vtx", "out.inc", "y"}) {
      session.type(answer);
      session.keys("Enter");
    }
    ASSERT_TRUE(session.wait_for("Enter Z Extrusion Value ? "));
  }
  session.type("12");
  session.signal(GetParam().signal);
  EXPECT_EQ(session.wait_for_exit(), GetParam().status);
  EXPECT_EQ(session.settings_after(), session.settings_before());
  EXPECT_EQ(folder.read("in.vtx"), polygon(5));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalAtAQuestion,
                         ::testing::Values(Ending{"HUP", 128 + 1, false},
                                           Ending{"TERM", 128 + 15, true},
                                           Ending{"HUP", 128 + 1, true}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.signal) +
                                  (info.param.at_offset ? "AtOffset" : "AtFirst");
                         });

// The key wait after a report is raw mode too.
TEST(SignalAtTheKeyWait, RestoresTheTerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  TmuxSession session(folder);
  ASSERT_TRUE(session.wait_for("Input  Filename ? "));
  for (const char* answer : {"missing.vtx", "out.inc", "n"}) {
    session.type(answer);
    session.keys("Enter");
  }
  ASSERT_TRUE(session.wait_for("Hit any key to return to system"));
  session.signal("TERM");
  EXPECT_EQ(session.wait_for_exit(), 128 + 15);
  EXPECT_EQ(session.settings_after(), session.settings_before());
}

}  // namespace
}  // namespace trivert::testing
