// Failure reports of the built program: what is shown, what happens to the
// files, and the exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "program_runner.h"
#include "robustness_checks.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

// Provokes failures of the dialogue through bad names, unwritable outputs, a file-size limit and
// answers that end too soon. Most tests pass the finished run to expect_report with the message
// they expect, then look at the folder: an input must keep its bytes, and an output must be
// absent, untouched or a true beginning of the scene, depending on how far the run could get. One
// test marks the border by showing that a very short input is no failure.
TEST(FailureReport, MissingInputFileCreatesNoOutput) {
  TempFolder folder;
  RunResult run = run_trivert(folder, answers("missing.vtx", "out.inc", "n"));
  expect_report(run, "File not found");
  EXPECT_FALSE(folder.exists("out.inc"));
}

// The line end of the last answer and two empty lines come before the report.
TEST(FailureReport, TheReportLineFollowsTheAnswers) {
  TempFolder folder;
  RunResult run = run_trivert(folder, answers("missing.vtx", "out.inc", "n"));
  const std::string tail =
      "Is the data file a Z Axis Extrusion (y/n) ? n\r\n\r\n\r\nFile not found in line";
  EXPECT_NE(run.output.find(tail), std::string::npos) << run.output;
}

TEST(FailureReport, SameNameForInputAndOutputLeavesTheInputAlone) {
  TempFolder folder;
  const std::string input = kHeaderInput + "1 2 3\r\n";
  folder.write("in.vtx", input);
  // The same file under three spellings; "IN.VTX" shows that a difference in case alone does not
  // make it another file. If the output were opened without this check, the input would be
  // emptied.
  for (const char* output : {"in.vtx", "IN.VTX", "./in.vtx"}) {
    RunResult run = run_trivert(folder, answers("in.vtx", output, "n"));
    expect_report(run, "File already open");
    EXPECT_EQ(folder.read("in.vtx"), input) << output;
  }
}

TEST(FailureReport, NamesTheRulesRefuse) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput);
  // The first call has the refused name as input, the second as output; an empty name gets a
  // message of its own. None of the three may create out.inc.
  expect_report(run_trivert(folder, answers("a+b.vtx", "out.inc", "n")), "Bad file name");
  expect_report(run_trivert(folder, answers("in.vtx", "o*.inc", "n")), "Bad file name");
  expect_report(run_trivert(folder, answers("", "out.inc", "n")), "Bad file name or number");
  EXPECT_FALSE(folder.exists("out.inc"));
}

TEST(FailureReport, OutputInAFolderThatDoesNotExist) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput);
  expect_report(run_trivert(folder, answers("in.vtx", "nowhere/out.inc", "n")), "Path not found");
}

TEST(FailureReport, OutputThatIsAFolder) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput);
  // A folder takes the very name the output is to have, so the path exists but cannot be opened
  // for writing.
  std::filesystem::create_directory(folder.path() / "out.inc");
  expect_report(run_trivert(folder, answers("in.vtx", "out.inc", "n")), "Path/File access error");
}

TEST(FailureReport, ReadOnlyOutputStaysUntouched) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput);
  folder.write("out.inc", "keep me");
  std::filesystem::permissions(folder.path() / "out.inc", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
  // Root may write any file: the program then runs as an ordinary user.
  const std::optional<std::string> prefix = as_ordinary_user(folder);
  // Without a prefix the run would stay root, to whom the permission bits do not apply, and the
  // write would succeed.
  if (!prefix) GTEST_SKIP() << "running as root without a way to drop privileges";
  expect_report(run_trivert(folder, answers("in.vtx", "out.inc", "n"), *prefix),
                "Path/File access error");
  EXPECT_EQ(folder.read("out.inc"), "keep me");
}

// Many vertices, so that the scene file is far longer than the limits below.
std::string long_polygon() {
  std::string input = kHeaderInput;
  for (int i = 0; i < 200; ++i) input += std::to_string(i) + ".25 -7.5 0\r\n";
  return input;
}

TEST(FailureReport, DiskFullLeavesAPrefixOfTheSceneAndSaysSo) {
  TempFolder folder;
  folder.write("in.vtx", long_polygon());
  // The scene without a limit comes first, as the measure for the cut ones.
  RunResult complete = run_trivert(folder, answers("in.vtx", "full.inc", "n"));
  ASSERT_EQ(complete.status, 0);
  const std::string full = folder.read("full.inc");
  // The shell's file-size limit counts 512-byte blocks.
  for (int blocks : {1, 2, 7, 20}) {
    RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", "n"),
                                "ulimit -f " + std::to_string(blocks) + ";");
    expect_report(run, "Disk full");
    const std::string scene = folder.read("out.inc");
    // Only a shorter file is asked for, not one that fills the limit exactly.
    EXPECT_LT(scene.size(), full.size()) << blocks;
    EXPECT_EQ(full.compare(0, scene.size(), scene), 0) << blocks;
  }
}

// Symbolic links that lead round in a circle, directly or as a folder on
// the way, and one that dangles into a missing folder: names the system
// cannot follow, so no file to read and no path to create one on.
TEST(FailureReport, UnfollowableNamesAreNoFileToReadAndNoPathToCreate) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput);
  std::filesystem::create_symlink("b.vtx", folder.path() / "a.vtx");
  std::filesystem::create_symlink("a.vtx", folder.path() / "b.vtx");
  // A link to itself, so any path that goes through it never arrives, although in.vtx exists in
  // the folder above.
  std::filesystem::create_directory_symlink("loop", folder.path() / "loop");
  // The folder "gone" is never made, so opening the link for writing cannot create its target
  // either.
  std::filesystem::create_symlink("gone/x.vtx", folder.path() / "dangle.vtx");
  // Each name is tried as input and then as output, since the message depends on which of the two
  // it is.
  for (const char* name : {"a.vtx", "loop/in.vtx", "dangle.vtx"}) {
    SCOPED_TRACE(name);
    expect_report(run_trivert(folder, answers(name, "out.inc", "n")), "File not found");
    EXPECT_FALSE(folder.exists("out.inc"));
    expect_report(run_trivert(folder, answers("in.vtx", name, "n")), "Path not found");
  }
  EXPECT_EQ(folder.read("in.vtx"), kHeaderInput);
}

TEST(FailureReport, FewerThanSevenRecordsIsStillAnOrdinaryEnd) {
  TempFolder folder;
  folder.write("in.vtx", "only\r\n");
  RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", "n"));
  EXPECT_EQ(run.status, 0);
  // The one record is copied and the scene closed; the scene header is left out because the seven
  // header records were never complete.
  EXPECT_EQ(folder.read("out.inc"), lines({"only"}) + kClosingBlock);
}

TEST(FailureReport, AnswersRunningOutBeforeTheQuestionsAreDone) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput);
  // Two answers for three questions. The output's name is known by then, but the file must not be
  // created until the last question is answered.
  RunResult run = run_trivert(folder, "in.vtx\r\nout.inc\r\n");
  expect_report(run, "Input past end of file");
  EXPECT_FALSE(folder.exists("out.inc"));
}

}  // namespace
}  // namespace trivert::testing
