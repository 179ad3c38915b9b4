#include "platform/process_posix.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <iostream>

#include "platform/no_terminal.h"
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

// The processors told are those the process is allowed, not all the
// machine has: narrowed to one (as taskset does), the process has one.
TEST(PosixProcessTest, TellsTheProcessorsTheProcessIsAllowed) {
  NoTerminal terminal;
  const PosixProcess process(terminal);
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(process.processors(), static_cast<unsigned>(CPU_COUNT(&allowed)));
  const int status = run_in_child([&]() -> int {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    if (::sched_setaffinity(0, sizeof one, &one) != 0) return 2;
    return process.processors() == 1 ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace trivert
