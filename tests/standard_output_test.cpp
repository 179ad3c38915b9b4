// What the command line writes to standard output, lost: to a full device
// (/dev/full) or to a standard output closed from the start. A lost write is
// a failure line and status 1, as GNU tools have it; nothing else changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

struct Lost {
  const char* what;
  std::vector<std::string> arguments;
};

// An outline that turns back on itself, so that the preview has something
// to report.
const std::string kFolded = kHeaderInput + "0 0 0\r\n4 0 0\r\n4 4 0\r\n2 -3 0\r\n0 4 0\r\n";

TEST(StandardOutput, ALostWriteIsAFailure) {
  TempFolder folder;
  folder.write("in.vtx", kFolded);
  ASSERT_EQ(run_with_arguments(folder, {"in.vtx", "scene.inc"}).status, 0);
  const RunResult report = run_with_arguments(folder, {"--preview", "scene.inc", "p.svg"});
  ASSERT_EQ(report.status, 0);
  ASSERT_NE(report.output, "") << "the preview reports nothing to lose";
  const Lost cases[] = {
      {"--help", {"--help"}},
      {"--version", {"--version"}},
      {"the preview's report", {"--preview", "scene.inc", "p.svg"}},
      {"the scene on -", {"in.vtx", "-"}},
  };
  struct Loss {
    const char* redirection;
    const char* line;
  };
  for (const Loss loss : {Loss{"> /dev/full", "standard output: Disk full"},
                          Loss{">&-", "standard output is closed"}}) {
    for (const Lost& lost : cases) {
      SCOPED_TRACE(std::string(lost.what) + " " + loss.redirection);
      // In place of the runner's own pipe.
      const std::string prefix = std::string("exec ") + loss.redirection + ";";
      const RunResult run = run_with_arguments(folder, lost.arguments, prefix);
      EXPECT_EQ(run.status, 1);
      // The scene on a full "-" is the output's failure, named as OUTPUT.
      const bool full_scene =
          lost.arguments.back() == "-" && loss.redirection[0] == '>' && loss.redirection[1] == ' ';
      EXPECT_EQ(run.errors, full_scene ? std::string("trivert: -: Disk full\n")
                                       : "trivert: " + std::string(loss.line) + "\n");
    }
  }
}

}  // namespace
}  // namespace trivert::testing
