// The command line's whole replacing with the Windows calls: the new file
// beside OUTPUT takes its place with ReplaceFileW (MoveFileExW where there
// was none), and a full drive leaves the old OUTPUT as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>

#include "program_runner.h"
#include "random_list.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

namespace fs = std::filesystem;

const std::string kTriangle = kHeaderInput + "0 0 0\r\n4 0 0\r\n4 4 0\r\n";

TEST(ReplacingOnWindows, TheNewOutputTakesTheOldOnesPlace) {
  TempFolder folder;
  folder.write("in.vtx", kTriangle);
  for (const bool old : {true, false}) {
    SCOPED_TRACE(old);
    fs::remove(folder.path() / "out.stl");
    if (old) folder.write("out.stl", "the old bytes");
    const RunResult run = run_with_arguments(folder, {"--format", "stl", "in.vtx", "out.stl"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(folder.read("out.stl").size(), 84u + 50u);
    EXPECT_FALSE(folder.exists(".out.stl.trivert-new"));
  }
}

// A small drive of its own, filled for real, holding the old output; the
// mount needs root, which CI has.
TEST(ReplacingOnWindows, AFullDriveLeavesTheOldOutput) {
  TempFolder here;
  here.write("in.vtx", random_list(3000, 11, Spellings::kPlainDecimals));
  TempFolder small;
  if (::mount("tmpfs", small.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no tmpfs could be mounted for a small drive here";
  }
  small.write("out.inc", "the old bytes");
  const fs::path drive = fs::path(TRIVERT_WINE_PREFIX) / "dosdevices" / "h:";
  fs::remove(drive);
  fs::create_directory_symlink(small.path(), drive);
  const RunResult run = run_with_arguments(here, {"in.vtx", "h:\\out.inc"});
  fs::remove(drive);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "trivert: h:\\out.inc: Disk full\n");
  EXPECT_EQ(small.read("out.inc"), "the old bytes");
  EXPECT_FALSE(small.exists(".out.inc.trivert-new"));
  ::umount(small.path().c_str());
}

}  // namespace
}  // namespace trivert::testing
