#include "platform/standard_streams_posix.h"

#include <gtest/gtest.h>

#include <csignal>

#include "platform/break_signal_posix.h"
#include "platform/test_support_posix.h"

namespace trivert {
namespace {

using testing::run_in_child;

// Redirected streams are not the console; input ends with kClosed and
// output reaches descriptor 1 whole.
TEST(PosixStandardStreamsTest, RedirectedStreamsCarryTheirBytes) {
  int input[2], output[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe(output), 0);
  ASSERT_EQ(::write(input[1], "a\r", 2), 2);
  ::close(input[1]);
  int status = run_in_child([&] {
    ::dup2(input[0], STDIN_FILENO);
    ::dup2(output[1], STDOUT_FILENO);
    PosixStandardStreams streams;
    if (streams.input_is_console() || streams.output_is_console()) return 10;
    std::string read;
    for (ByteRead next; (next = streams.read_input_byte()).status == ReadStatus::kByte;) {
      read += static_cast<char>(next.byte);
    }
    streams.write_output("got " + read);
    return 0;
  });
  ::close(input[0]);
  ::close(output[1]);
  char bytes[32];
  ssize_t got = ::read(output[0], bytes, sizeof bytes);
  ::close(output[0]);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string(bytes, got > 0 ? got : 0), "got a\r");
}

// Answers from a pipe that stays open: a watched break ends the wait for the
// next byte, which the read itself would outlast.
TEST(PosixStandardStreamsTest, AWatchedBreakEndsTheWaitForInput) {
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  int status = run_in_child([&] {
    ::dup2(input[0], STDIN_FILENO);
    PosixStandardStreams streams;
    BreakSignal::watch(true);
    pid_t self = ::getpid();
    if (::fork() == 0) {
      ::usleep(50000);
      ::kill(self, SIGINT);
      ::_exit(0);
    }
    return streams.read_input_byte().status == ReadStatus::kInterrupt ? 0 : 10;
  });
  ::close(input[0]);
  ::close(input[1]);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace trivert
