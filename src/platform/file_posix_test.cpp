#include "platform/file_posix.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/test_support_posix.h"

namespace trivert {
namespace {

using testing::PseudoTerminal;

// A terminal read as a device is raw only while it is open.
TEST(PosixFileTest, RawModeOfATerminalLastsUntilClose) {
  PseudoTerminal pty;
  if (!pty.made()) GTEST_SKIP() << "no pseudo-terminal available";
  termios before{};
  ::tcgetattr(pty.slave, &before);
  PosixFile file(::dup(pty.slave));
  EXPECT_TRUE(file.is_device());
  ASSERT_EQ(file.set_raw_mode(), PlatformError::kNone);
  termios raw{};
  ::tcgetattr(pty.slave, &raw);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);

  pty.type("\x1a\r");
  char bytes[4];
  Transfer read = file.read(bytes, sizeof bytes);
  EXPECT_EQ(std::string(bytes, read.count), "\x1a\r");  // no line editing, no translation

  EXPECT_EQ(file.close(), PlatformError::kNone);
  termios after{};
  ::tcgetattr(pty.slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

// Writing at an offset changes those bytes alone and leaves where the next
// write goes; a pipe cannot be written over.
TEST(PosixFileTest, WriteAtWritesOverTheStartAndLeavesThePosition) {
  testing::TempFolder folder;
  const std::string path = folder.path() + "/count.bin";
  PosixFile file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
  file.write("abcdef", 6);
  const Transfer over = file.write_at(2, "XY", 2);
  EXPECT_EQ(over.count, 2u);
  EXPECT_EQ(over.error, PlatformError::kNone);
  file.write("g", 1);
  file.close();
  std::ifstream written(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "abXYefg");

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  PosixFile pipe(ends[1]);
  EXPECT_EQ(pipe.write_at(0, "x", 1).error, PlatformError::kOther);
  ::close(ends[0]);
}

}  // namespace
}  // namespace trivert
