#include "platform/file_posix.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace trivert
