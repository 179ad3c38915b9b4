// Opening through the real platform, in a fresh temporary folder. Only the
// public Platform interface is used; the folder is made and removed with the
// standard library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "failures/run_failure.h"
#include "input/record_reader.h"
#include "platform/platform.h"

namespace trivert {
namespace {

namespace fs = std::filesystem;

class RecordReaderPosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short name without points, so that the name rules accept every path
    // below it whatever the eight-plus-three cutting makes of it.
    folder = fs::temp_directory_path() / ("tvrd" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    write("in.vtx", "a\r\nb\r\n");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder / "locked.vtx", fs::perms::owner_all, ignored);
    fs::remove_all(folder, ignored);
  }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string typed(const std::string& name) const { return (folder / name).string(); }

  int open_failure(const std::string& name) {
    try {
      reader.open(name);
    } catch (const RunFailure& failure) {
      EXPECT_FALSE(reader.is_open());
      return failure.code();
    }
    return 0;
  }

  fs::path folder;
  RecordReader reader{native_platform()};
};

TEST_F(RecordReaderPosixTest, ReadsAFileByAnyOfItsSpellings) {
  std::string name = typed("in.vtx");
  for (char& c : name) c = c == '/' ? '\\' : c;
  reader.open("c:" + name);
  EXPECT_EQ(reader.read_record(), "a");
  EXPECT_EQ(reader.read_record(), "b");
  EXPECT_TRUE(reader.identity().has_value());
  EXPECT_EQ(reader.identity(), native_platform().files().identity_of(typed("in.vtx")));
  reader.close();
  EXPECT_FALSE(reader.is_open());
}

TEST_F(RecordReaderPosixTest, OpeningFailures) {
  EXPECT_EQ(open_failure(typed("missing.vtx")), code::kFileNotFound);
  EXPECT_EQ(open_failure(typed("nofolder/in.vtx")), code::kPathNotFound);
  EXPECT_EQ(open_failure(typed("in.vtx/in.vtx")), code::kPathNotFound);
  fs::create_directories(folder / "sub");
  EXPECT_EQ(open_failure(typed("sub")), code::kPathFileAccessError);
  EXPECT_EQ(open_failure(""), code::kBadFileNameOrNumber);
  EXPECT_EQ(open_failure(typed("*.vtx")), code::kBadFileName);
  EXPECT_EQ(open_failure(typed("in.vtx.bak")), code::kBadFileName);
  EXPECT_EQ(open_failure("LPT1:"), code::kBadFileMode);
}

// A file this process may not read. Whoever reads files without permission
// (root, or a process with the override capability) is refused a file only
// where the file itself allows no reading at all: a write-only kernel
// attribute is such a file, and opening it for reading changes nothing.
std::optional<fs::path> unreadable_file(const fs::path& folder) {
  fs::path locked = folder / "locked.vtx";
  std::ofstream(locked) << "a\r\n";
  fs::permissions(locked, fs::perms::none);
  for (const fs::path& candidate : {locked, fs::path("/sys/bus/pci/rescan")}) {
    std::error_code missing;
    if (fs::is_regular_file(candidate, missing) && !std::ifstream(candidate).is_open()) {
      return candidate;
    }
  }
  return std::nullopt;
}

TEST_F(RecordReaderPosixTest, UnreadableFileIsAnAccessError) {
  std::optional<fs::path> unreadable = unreadable_file(folder);
  if (!unreadable) GTEST_SKIP() << "no file here that this user cannot read";
  EXPECT_EQ(open_failure(unreadable->string()), code::kPathFileAccessError);
}

}  // namespace
}  // namespace trivert
