/*
 * Runs the Windows standard streams against real anonymous pipes. The fixture swaps the process's
 * standard handles before each test, and the streams object fetches them when constructed, so it
 * has to be created inside the test body. The helpers play the other end of each pipe: they feed
 * input, close it, and collect what was output.
 */
#include "platform/standard_streams_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/console_events_win32.h"

namespace trivert {
namespace {

// Standard input and output put on pipes for the test, and back afterwards.
class PipedStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(::CreatePipe(&input_read_, &input_write_, nullptr, 0));
    // Output is written and read back on one thread, so it must fit the pipe's buffer (65536 bytes
    // asked for) or the write would block.
    ASSERT_TRUE(::CreatePipe(&output_read_, &output_write_, nullptr, 1 << 16));
    saved_input_ = ::GetStdHandle(STD_INPUT_HANDLE);
    saved_output_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_INPUT_HANDLE, input_read_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, output_write_);
  }
  void TearDown() override {
    ::SetStdHandle(STD_INPUT_HANDLE, saved_input_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, saved_output_);
    for (HANDLE handle : {input_read_, input_write_, output_read_, output_write_}) {
      // Null marks a pipe that was never made or an end that end_input() already closed, so no
      // handle is closed twice.
      if (handle != nullptr) ::CloseHandle(handle);
    }
  }

  void type(const std::string& bytes) {
    DWORD moved = 0;
    ::WriteFile(input_write_, bytes.data(), static_cast<DWORD>(bytes.size()), &moved, nullptr);
  }
  void end_input() {
    ::CloseHandle(input_write_);
    input_write_ = nullptr;
  }
  std::string written() {
    std::string bytes(256, '\0');
    DWORD available = 0;
    // The fixture holds the write end open, so ReadFile on an empty pipe would wait forever;
    // peeking first gives an empty string instead.
    if (!::PeekNamedPipe(output_read_, nullptr, 0, nullptr, &available, nullptr) ||
        available == 0) {
      return {};
    }
    DWORD got = 0;
    ::ReadFile(output_read_, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    return bytes;
  }

  HANDLE input_read_ = nullptr;
  HANDLE input_write_ = nullptr;
  HANDLE output_read_ = nullptr;
  HANDLE output_write_ = nullptr;
  HANDLE saved_input_ = nullptr;
  HANDLE saved_output_ = nullptr;
};

TEST_F(PipedStreams, PipesAreNoConsoleAndCarryRawBytesBothWays) {
  Win32StandardStreams streams;
  EXPECT_FALSE(streams.input_is_console());
  EXPECT_FALSE(streams.output_is_console());
  // Text-mode translation would turn the bare LF into CR LF, and on input would take 0x1A as the
  // end.
  streams.write_output("a\nb\r\n\x1a");
  EXPECT_EQ(written(), "a\nb\r\n\x1a");
  type("x\n\x1a");
  end_input();
  std::string read;
  for (ByteRead byte = streams.read_input_byte(); byte.status == ReadStatus::kByte;
       byte = streams.read_input_byte()) {
    read += static_cast<char>(byte.byte);
  }
  EXPECT_EQ(read, "x\n\x1a");
  EXPECT_EQ(streams.read_input_byte().status, ReadStatus::kClosed);
}

// The break comes while the wait for a byte of an empty pipe goes on; one
// that came before break watching began is no break of it.
TEST_F(PipedStreams, AWatchedBreakEndsTheWaitForAnInputByte) {
  Win32StandardStreams streams;
  ConsoleEvents::install();
  ::SetEvent(ConsoleEvents::break_event());
  ConsoleEvents::watch_break(true);
  type("k");
  // wait_for_pipe() looks for a break before it looks for data, so getting the byte shows that the
  // earlier event was not counted.
  EXPECT_EQ(streams.read_input_byte().status, ReadStatus::kByte);
  ::SetEvent(ConsoleEvents::break_event());
  // The "k" is used up and the writer is still open, so only the break can end this read.
  EXPECT_EQ(streams.read_input_byte().status, ReadStatus::kInterrupt);
  ConsoleEvents::watch_break(false);
  end_input();
  EXPECT_EQ(streams.read_input_byte().status, ReadStatus::kClosed);
}

}  // namespace
}  // namespace trivert
