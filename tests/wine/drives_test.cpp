// What only the Windows build has: real drive letters. The drives are links
// in the dosdevices folder of the test run's Wine prefix, each test with a
// letter of its own so that the tests can run side by side.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>

#include "program_runner.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

namespace fs = std::filesystem;

// A drive letter of the prefix that stands for a folder while the object lives.
class Drive {
 public:
  Drive(char letter, const fs::path& folder)
      : link_(fs::path(TRIVERT_WINE_PREFIX) / "dosdevices" / (std::string(1, letter) + ":")) {
    fs::remove(link_);
    fs::create_directory_symlink(folder, link_);
  }
  ~Drive() {
    std::error_code ignored;
    fs::remove(link_, ignored);
  }
  Drive(const Drive&) = delete;
  Drive& operator=(const Drive&) = delete;

 private:
  fs::path link_;
};

const std::string kSquare = kHeaderInput + "0 0 0\r\n4 0 0\r\n4 4 0\r\n0 4 0\r\n";

std::string square_scene() {
  return kHeaderOutput + kSceneHeader +
         triangle("0           0           0         ", "4           0           0         ",
                  "4           4           0         ") +
         triangle("0           0           0         ", "4           4           0         ",
                  "0           4           0         ") +
         kClosingBlock;
}

TEST(Drives, ARelativeNameOnAnotherDriveIsInItsCurrentFolder) {
  TempFolder here;
  TempFolder there;
  there.write("in.vtx", kSquare);
  Drive d('d', there.path());
  RunResult run = run_trivert(here, answers("d:in.vtx", "d:out.inc", "n"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(there.read("out.inc"), square_scene());
  EXPECT_FALSE(here.exists("out.inc"));
}

TEST(Drives, AnAbsoluteNameOnAnotherDrive) {
  TempFolder here;
  TempFolder there;
  fs::create_directory(there.path() / "sub");
  there.write("sub/in.vtx", kSquare);
  Drive f('f', there.path());
  RunResult run = run_trivert(here, answers("F:\\SUB\\IN.VTX", "f:/sub/out.inc", "n"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(there.read("sub/out.inc"), square_scene());
}

TEST(Drives, ALetterWithNoDriveIsDeviceUnavailable) {
  TempFolder here;
  RunResult run = run_trivert(here, answers("q:in.vtx", "out.inc", "n"));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has_report_line(run.output, "Device unavailable")) << run.output;
  EXPECT_FALSE(here.exists("out.inc"));
}

// A small drive of its own, filled for real. The mount needs root; where the
// machine refuses it, the case says so and is skipped.
TEST(Drives, AFullDriveIsDiskFull) {
  TempFolder here;
  TempFolder small;
  if (::mount("tmpfs", small.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no tmpfs could be mounted for a small drive here";
  }
  std::string list = kHeaderInput;
  for (int i = 0; i < 4000; ++i) list += std::to_string(i) + " " + std::to_string(i % 7) + " 0\r\n";
  here.write("in.vtx", list);
  {
    Drive g('g', small.path());
    RunResult run = run_trivert(here, answers("in.vtx", "g:\\out.inc", "n"));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(has_report_line(run.output, "Disk full")) << run.output;
    EXPECT_EQ(run.output.find("Conversion Complete"), std::string::npos);
    const std::string written = small.read("out.inc");
    EXPECT_GT(written.size(), 0u);
    EXPECT_TRUE(written.starts_with(kHeaderOutput + kSceneHeader));
  }
  ::umount(small.path().c_str());
}

}  // namespace
}  // namespace trivert::testing
