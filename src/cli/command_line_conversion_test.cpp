#include <gtest/gtest.h>

#include <string>

#include "cli/command_line.h"
#include "conversion/conversion_run.h"
#include "platform/memory_platform.h"
#include "platform/test_case_label.h"

namespace trivert {
namespace {

const std::string kHeader = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\nh7\r\n";
// A convex outline that ends at its first corner: nothing in it to warn of.
const std::string kVertices = "1 2 3\r\n/* note */\r\n4 2 3\r\n4 8 3\r\n-.5 8 3\r\n1 2 3\r\n";

class CommandLineConversionTest : public ::testing::Test {
 protected:
  int run(const ConversionRequest& request) { return convert_from_command_line(request, platform); }

  // The scene the dialogue writes for the same file and answers.
  static std::string dialogue_scene(const std::string& input, const std::string& keys) {
    MemoryPlatform dialogue;
    dialogue.file_system.add_file("in.vtx", input);
    dialogue.standard.redirect_input(keys);
    dialogue.standard.redirect_output();
    try {
      ConversionRun(dialogue).run();
    } catch (const ProcessExited&) {
    }
    return dialogue.file_system.content("out.inc");
  }

  const std::string& errors() const { return platform.standard.errors(); }

  MemoryPlatform platform;
  MemoryFileSystem& files = platform.file_system;
};

// The same conversion: the bytes of the dialogue's scene in both modes, an
// existing longer output replaced, and nothing on the terminal or the
// standard streams.
TEST_F(CommandLineConversionTest, WritesTheDialoguesSceneQuietly) {
  const std::string input = kHeader + kVertices;
  files.add_file("in.vtx", input);
  files.add_file("out.inc", std::string(2000, 'o'));
  EXPECT_EQ(run({"in.vtx", "out.inc", std::nullopt, ""}), 0);
  EXPECT_EQ(files.content("out.inc"), dialogue_scene(input, "in.vtx\r\nout.inc\r\nn\r\n"));
  EXPECT_EQ(run({"in.vtx", "out.inc", 2.5F, "", MeshFormat::kScene, Shape::kWalls}), 0);
  EXPECT_EQ(files.content("out.inc"), dialogue_scene(input, "in.vtx\r\nout.inc\r\ny\r\n2.5\r\n"));
  EXPECT_EQ(errors(), "");
  EXPECT_EQ(platform.standard.output(), "");
  EXPECT_EQ(platform.keyboard.written(), "");
  EXPECT_FALSE(platform.keyboard.raw());
  EXPECT_EQ(platform.running.pauses.size(), 0u);
  EXPECT_EQ(files.open_files(), 0);
}

TEST_F(CommandLineConversionTest, TheStandardStreamsBothWays) {
  files.standard_input = kHeader + kVertices;
  EXPECT_EQ(run({"-", "-", std::nullopt, "Part_2"}), 0);
  std::string expected = dialogue_scene(kHeader + kVertices, "in.vtx\r\nout.inc\r\nn\r\n");
  expected.replace(expected.find("Declare Name"), 12, "Declare Part_2");
  EXPECT_EQ(files.standard_output, expected);
  EXPECT_EQ(errors(), "");
}

struct FailureCase {
  std::string what;
  std::string input;  // the bytes of in.vtx
  ConversionRequest request;
  std::string line;
};

class CommandLineFailure : public CommandLineConversionTest,
                           public ::testing::WithParamInterface<FailureCase> {};

// Records count from 1 with the header and the comment record in.
const FailureCase kFailures[] = {
    {"missing input",
     "",
     {"missing.vtx", "out.inc", std::nullopt, ""},
     "trivert: missing.vtx: File not found\n"},
    {"same file",
     kHeader,
     {"in.vtx", "./in.vtx", std::nullopt, ""},
     "trivert: ./in.vtx: File already open\n"},
    {"output folder missing",
     kHeader,
     {"in.vtx", "no/out.inc", std::nullopt, ""},
     "trivert: no/out.inc: Path not found\n"},
    {"overflow in record 10",
     kHeader + "1 2 3\r\n/* c */\r\n1 2 3e38\r\n",
     {"in.vtx", "out.inc", 3e38F, "", MeshFormat::kScene, Shape::kWalls},
     "trivert: in.vtx:10: Overflow\n"},
    {"type mismatch",
     kHeader + "1 2 &HFFFF%\r\n",
     {"in.vtx", "out.inc", 1.0F, "", MeshFormat::kScene, Shape::kWalls},
     "trivert: in.vtx:8: Type mismatch\n"},
    {"record too long",
     kHeader + std::string(32767, 'x'),
     {"in.vtx", "out.inc", std::nullopt, ""},
     "trivert: in.vtx:8: Illegal function call\n"},
};

TEST_P(CommandLineFailure, IsOneLineOnStandardErrorAndStatusOne) {
  const FailureCase& failure = GetParam();
  files.add_file("in.vtx", failure.input);
  EXPECT_EQ(run(failure.request), 1);
  EXPECT_EQ(errors(), failure.line);
  EXPECT_EQ(files.content("in.vtx"), failure.input);
  EXPECT_EQ(platform.standard.output(), "");
  EXPECT_EQ(files.open_files(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineFailure, ::testing::ValuesIn(kFailures),
                         label_by(&FailureCase::what));

// A full disk stops the conversion, and the closing block that can then not
// be written does not hide it.
TEST_F(CommandLineConversionTest, DiskFullIsReportedAsSuch) {
  std::string input = kHeader;
  for (int i = 0; i < 100; ++i) input += std::to_string(i) + " 0 0\r\n";
  files.add_file("in.vtx", input);
  files.set_free_space(1024);
  EXPECT_EQ(run({"in.vtx", "out.inc", std::nullopt, ""}), 1);
  EXPECT_EQ(errors(), "trivert: out.inc: Disk full\n");
  EXPECT_EQ(files.content("out.inc").size(), 1024u);
}

// The end of an ordinary conversion that fails at the last step is no
// success either.
TEST_F(CommandLineConversionTest, AFailedCloseIsAFailure) {
  files.add_file("in.vtx", kHeader);
  files.fail_closes(PlatformError::kIo);
  EXPECT_EQ(run({"in.vtx", "out.inc", std::nullopt, ""}), 1);
  EXPECT_EQ(errors(),
            "trivert: in.vtx: error: no triangle at all: fewer than three vertices after the "
            "header\ntrivert: in.vtx: Path/File access error\n");
}

}  // namespace
}  // namespace trivert
