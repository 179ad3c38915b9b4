#include "platform/terminal_posix.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <csignal>
#include <exception>
#include <tuple>

#include "platform/test_support_posix.h"

namespace trivert {
namespace {

using testing::PseudoTerminal;
using testing::run_in_child;

constexpr const char* kNoTty = "/nonexistent/tty";

// The test run may itself have SIGINT ignored or caught; each test that
// watches the break leaves it at the default again.
class PosixTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pty.made()) GTEST_SKIP() << "no pseudo-terminal available";
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 80;
    ::ioctl(pty.master, TIOCSWINSZ, &size);
  }
  void TearDown() override { std::signal(SIGINT, SIG_DFL); }

  termios settings() const {
    termios now{};
    ::tcgetattr(pty.slave, &now);
    return now;
  }

  PseudoTerminal pty;
};

TEST(PosixTerminalAbsentTest, WithoutATerminalNothingIsShownAndNothingComes) {
  int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(null, 0);
  {
    PosixTerminal terminal(null, null, kNoTty);
    EXPECT_FALSE(terminal.present());
    EXPECT_EQ(terminal.rows(), 0);
    terminal.enter_raw_mode();
    terminal.write("ignored");
    EXPECT_EQ(terminal.read_byte(-1).status, ReadStatus::kClosed);
    terminal.discard_typed_ahead();
    terminal.restore();
  }
  ::close(null);
}

TEST_F(PosixTerminalTest, TheScreenAndKeyboardAreTheTerminal) {
  PosixTerminal terminal(pty.slave, pty.slave, kNoTty);
  EXPECT_TRUE(terminal.present());
  EXPECT_EQ(terminal.rows(), 30);
  terminal.enter_raw_mode();
  terminal.write("\x1b[Hhello\n");
  EXPECT_EQ(pty.screen(), "\x1b[Hhello\n");  // no CR added: output is raw too
  pty.type("k");
  ByteRead key = terminal.read_byte(1000);
  EXPECT_EQ(key.status, ReadStatus::kByte);
  EXPECT_EQ(key.byte, 'k');
  EXPECT_EQ(terminal.read_byte(20).status, ReadStatus::kTimeout);
}

// A terminal that reports no columns has no size that can be used.
TEST_F(PosixTerminalTest, ASizeWithoutColumnsIsUnknown) {
  winsize size{};
  size.ws_row = 30;
  ::ioctl(pty.master, TIOCSWINSZ, &size);
  PosixTerminal terminal(pty.slave, pty.slave, kNoTty);
  EXPECT_EQ(terminal.rows(), 0);
}

// Standard input a terminal, no screen anywhere: the keyboard alone goes raw.
TEST_F(PosixTerminalTest, AKeyboardWithoutAScreenGoesRawAndBack) {
  const termios before = settings();
  int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  {
    PosixTerminal terminal(pty.slave, null, kNoTty);
    EXPECT_FALSE(terminal.present());
    EXPECT_TRUE(terminal.has_keyboard());
    terminal.enter_raw_mode();
    EXPECT_EQ(settings().c_lflag & (ECHO | ICANON), 0u);
    EXPECT_EQ(settings().c_iflag & ICRNL, 0u);
    terminal.restore();
    EXPECT_EQ(settings().c_lflag, before.c_lflag);
    EXPECT_EQ(settings().c_iflag, before.c_iflag);
  }
  ::close(null);
}

// A terminal that is not standard output is still found through the
// controlling-terminal path.
TEST_F(PosixTerminalTest, WithRedirectedStreamsTheControllingTerminalIsUsed) {
  int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  PosixTerminal terminal(null, null, ::ptsname(pty.master));
  ::close(null);
  EXPECT_TRUE(terminal.present());
  EXPECT_EQ(terminal.rows(), 30);
  terminal.write("shown");
  EXPECT_EQ(pty.screen(), "shown");
}

TEST_F(PosixTerminalTest, RawModeKeepsTypedAheadKeysAndRestoreBringsTheSettingsBack) {
  const termios before = settings();
  // A whole line typed before raw mode, read back only after it: the line
  // was cooked (CR to LF) while the terminal still was.
  pty.type("ab\r");
  pollfd ready{pty.slave, POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 1000), 1);
  PosixTerminal terminal(pty.slave, pty.slave, kNoTty);
  terminal.enter_raw_mode();
  const termios raw = settings();
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | INLCR | IGNCR | IXON), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  std::string typed;
  for (int i = 0; i < 3; ++i) typed += static_cast<char>(terminal.read_byte(1000).byte);
  EXPECT_EQ(typed, "ab\n");

  terminal.restore();
  const termios after = settings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST_F(PosixTerminalTest, DiscardDropsWhatWasTypedAhead) {
  PosixTerminal terminal(pty.slave, pty.slave, kNoTty);
  terminal.enter_raw_mode();
  pty.type("xyz");
  pollfd ready{pty.slave, POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 1000), 1);
  terminal.discard_typed_ahead();
  EXPECT_EQ(terminal.read_byte(20).status, ReadStatus::kTimeout);
}

TEST_F(PosixTerminalTest, ABreakEndsAWaitOnlyWhileWatched) {
  PosixTerminal terminal(pty.slave, pty.slave, kNoTty);
  terminal.watch_break(true);
  std::raise(SIGINT);
  EXPECT_EQ(terminal.read_byte(-1).status, ReadStatus::kInterrupt);
  EXPECT_EQ(terminal.read_byte(20).status, ReadStatus::kTimeout);  // taken once

  terminal.watch_break(false);
  std::raise(SIGINT);  // ignored: the test goes on
  EXPECT_EQ(terminal.read_byte(20).status, ReadStatus::kTimeout);
  terminal.watch_break(true);
  EXPECT_EQ(terminal.read_byte(20).status, ReadStatus::kTimeout);
}

// The break may come while the wait is already under way.
TEST_F(PosixTerminalTest, ABreakDuringAWaitEndsIt) {
  PosixTerminal terminal(pty.slave, pty.slave, kNoTty);
  terminal.watch_break(true);
  pid_t self = ::getpid();
  pid_t child = ::fork();
  if (child == 0) {
    ::usleep(50000);
    ::kill(self, SIGINT);
    ::_exit(0);
  }
  EXPECT_EQ(terminal.read_byte(5000).status, ReadStatus::kInterrupt);
  ::waitpid(child, nullptr, 0);
}

// Resetting the scroll region sends the cursor home, so it is put on the
// resting row again after it; with none known, on the next row.
TEST_F(PosixTerminalTest, TerminationRestoresTheTerminalAndEndsWithItsStatus) {
  const termios before = settings();
  for (auto [signal_number, row, cursor] :
       {std::tuple{SIGTERM, 17, "\x1b[17;1H"}, std::tuple{SIGHUP, 4, "\x1b[4;1H"},
        std::tuple{SIGTERM, 0, "\r\n"}}) {
    SCOPED_TRACE(signal_number);
    int status = run_in_child([&] {
      std::signal(signal_number, SIG_DFL);
      PosixTerminal terminal(pty.slave, pty.slave, kNoTty);
      terminal.enter_raw_mode();
      terminal.set_resting_row(row);
      std::raise(signal_number);
      return 0;
    });
    EXPECT_EQ(status, 128 + signal_number);
    EXPECT_EQ(pty.screen(), std::string("\x1b[r\x1b[0m") + cursor);
    EXPECT_EQ(settings().c_lflag, before.c_lflag);
  }
}

// An exception that nothing catches still hands the terminal back before the
// usual report and abort.
TEST_F(PosixTerminalTest, AnEscapedExceptionRestoresTheTerminal) {
  const termios before = settings();
  int status = run_in_child([&] {
    PosixTerminal terminal(pty.slave, pty.slave, kNoTty);
    terminal.enter_raw_mode();
    terminal.set_resting_row(9);
    std::terminate();
    return 0;
  });
  EXPECT_EQ(status, 1000 + SIGABRT);
  EXPECT_EQ(pty.screen(), "\x1b[r\x1b[0m\x1b[9;1H");
  EXPECT_EQ(settings().c_lflag, before.c_lflag);
}

// Started under nohup, a hangup must not end the program.
TEST_F(PosixTerminalTest, AnIgnoredHangupStaysIgnored) {
  int status = run_in_child([&] {
    std::signal(SIGHUP, SIG_IGN);
    PosixTerminal terminal(pty.slave, pty.slave, kNoTty);
    std::raise(SIGHUP);
    return 0;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace trivert
