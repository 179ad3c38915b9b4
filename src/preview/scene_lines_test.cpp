#include "preview/scene_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_platform.h"
#include "platform/test_case_label.h"

namespace trivert {
namespace {

using Status = SceneLines::Status;

struct Split {
  std::string bytes;
  std::vector<std::string> lines;
  Status last;
};

class SceneLinesSplit : public ::testing::TestWithParam<Split> {};

// Every line of a file, whatever its line ends, and how the file ends.
TEST_P(SceneLinesSplit, GivesEachLineWithoutItsEnd) {
  MemoryPlatform platform;
  platform.file_system.add_file("/work/s.inc", GetParam().bytes);
  OpenResult opened = platform.file_system.open_for_reading("s.inc");
  SceneLines lines(*opened.file);
  std::vector<std::string> seen;
  Status status;
  while ((status = lines.next()) == Status::kLine) seen.emplace_back(lines.text());
  EXPECT_EQ(seen, GetParam().lines);
  EXPECT_EQ(status, GetParam().last);
  EXPECT_EQ(lines.number(), GetParam().lines.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Files, SceneLinesSplit,
                         ::testing::Values(Split{"", {}, Status::kEnd},
                                           Split{"a\r\nb\r\n", {"a", "b"}, Status::kEnd},
                                           Split{"a\nb\n", {"a", "b"}, Status::kEnd},
                                           Split{"a\r\n\r\n\n", {"a", "", ""}, Status::kEnd},
                                           Split{"lone\rcr\r\n", {"lone\rcr"}, Status::kEnd},
                                           Split{"a\r\ncut", {"a"}, Status::kUnterminated},
                                           Split{"a\r\ncut\r", {"a"}, Status::kUnterminated}),
                         label_by(&Split::bytes));

// Lines of 1000 bytes with their CR LF, filling the file up to `size`
// bytes, the last one shorter.
std::string filler(std::size_t size) {
  std::string bytes;
  while (bytes.size() + 1002 <= size) bytes += std::string(1000, 'f') + "\r\n";
  if (bytes.size() + 2 <= size) bytes += std::string(size - bytes.size() - 2, 'f') + "\r\n";
  return bytes;
}

// A line that spans two blocks is gathered whole; one past the longest is
// refused without being gathered, wherever the blocks cut it.
TEST(SceneLines, LongLinesAcrossBlocks) {
  MemoryPlatform platform;
  const std::string longest(SceneLines::kLongestLine, 'x');
  const std::string before = filler(SceneLines::kBlockSize - 1000);
  platform.file_system.add_file("/work/s.inc", before + longest + "\r\n" + longest + "y\r\nz\r\n");
  OpenResult opened = platform.file_system.open_for_reading("s.inc");
  SceneLines lines(*opened.file);
  while (lines.bytes_taken() < before.size()) ASSERT_EQ(lines.next(), Status::kLine);
  ASSERT_EQ(lines.next(), Status::kLine);
  EXPECT_EQ(lines.text(), longest);
  EXPECT_EQ(lines.next(), Status::kTooLong);
  EXPECT_EQ(lines.number(), std::count(before.begin(), before.end(), '\n') + 2);
}

TEST(SceneLines, ARefusedReadEndsTheLinesWithItsReason) {
  MemoryPlatform platform;
  platform.file_system.add_file("/work/s.inc", "a\r\n");
  OpenResult opened = platform.file_system.open_for_reading("s.inc");
  platform.file_system.fail_reads(PlatformError::kIo);
  SceneLines lines(*opened.file);
  EXPECT_EQ(lines.next(), Status::kReadError);
  EXPECT_EQ(lines.error(), PlatformError::kIo);
}

}  // namespace
}  // namespace trivert
