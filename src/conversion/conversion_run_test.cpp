/*
 * Plays whole dialogue runs against an in-memory platform and checks the exit status, the files
 * and the keyboard state left behind. In the scripted keys each \r ends one answer.
 */
#include "conversion/conversion_run.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_platform.h"

namespace trivert {
namespace {

// A whole run in memory, answers typed at the scripted keyboard.
class ConversionRunTest : public ::testing::Test {
 protected:
  int run(const std::string& keys) {
    platform.keyboard.type(keys);
    try {
      ConversionRun(platform).run();
    } catch (const ProcessExited& exited) {
      return exited.status;
    }
    return -1;
  }

  MemoryPlatform platform;
};

TEST_F(ConversionRunTest, PolygonRunEndsWithConversionCompleteAndExitZero) {
  platform.file_system.add_file("in.vtx", "h\r\nh\r\nh\r\nh\r\nh\r\nh\r\nh\r\n1 2 3\r\n");
  EXPECT_EQ(run("in.vtx\rout.inc\rn\r"), 0);
  const std::string& scene = platform.file_system.content("out.inc");
  // Seven header lines of three bytes each make the 21 bytes that must arrive unchanged.
  EXPECT_EQ(scene.substr(0, 21), "h\r\nh\r\nh\r\nh\r\nh\r\nh\r\nh\r\n");
  EXPECT_EQ(platform.keyboard.restores(), 1);
  EXPECT_FALSE(platform.keyboard.raw());
}

TEST_F(ConversionRunTest, MissingInputIsReportedBeforeAnyOutputExists) {
  // The final k answers the wait for a key that follows the report.
  EXPECT_EQ(run("missing.vtx\rout.inc\rn\rk"), 1);
  EXPECT_FALSE(platform.file_system.exists("out.inc"));
  EXPECT_NE(platform.keyboard.written().find("Hit any key to return to system"), std::string::npos);
}

TEST_F(ConversionRunTest, BreakAtTheOffsetQuestionLeavesTheSceneWithoutClosingBlock) {
  platform.file_system.add_file("in.vtx", "h\r\nh\r\nh\r\nh\r\nh\r\nh\r\nh\r\n1 2 3\r\n");
  // The y selects the walls, which ask for the offset; byte 3 breaks in after "12", and k answers
  // the wait before the end.
  EXPECT_EQ(run("in.vtx\rout.inc\ry\r12\x03k"), 130);
  const std::string& scene = platform.file_system.content("out.inc");
  EXPECT_TRUE(scene.ends_with("    Union\r\n")) << scene;
}

}  // namespace
}  // namespace trivert
