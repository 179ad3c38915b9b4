#include "platform/process_posix.h"

#include <gtest/gtest.h>

#include <iostream>

#include "platform/terminal_posix.h"
#include "platform/test_support_posix.h"

namespace trivert {
namespace {

using testing::PseudoTerminal;
using testing::run_in_child;

// What is still buffered in std::cout must not be lost by ending at once,
// and a terminal left raw must be put back.
TEST(PosixProcessTest, ExitFlushesOutputRestoresTheTerminalAndGivesTheStatus) {
  PseudoTerminal pty;
  if (!pty.made()) GTEST_SKIP() << "no pseudo-terminal available";
  termios before{};
  ::tcgetattr(pty.slave, &before);
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  int status = run_in_child([&]() -> int {
    ::dup2(output[1], STDOUT_FILENO);
    PosixTerminal terminal(pty.slave, pty.slave, "/nonexistent/tty");
    terminal.enter_raw_mode();
    PosixProcess process(terminal);
    std::cout << "buffered";
    process.exit(7);
  });
  ::close(output[1]);
  char bytes[32];
  ssize_t got = ::read(output[0], bytes, sizeof bytes);
  ::close(output[0]);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(std::string(bytes, got > 0 ? got : 0), "buffered");
  termios after{};
  ::tcgetattr(pty.slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

}  // namespace
}  // namespace trivert
