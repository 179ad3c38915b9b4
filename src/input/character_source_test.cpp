#include "input/character_source.h"

#include <gtest/gtest.h>

#include <string>

#include "failures/run_failure.h"
#include "platform/memory_file_system.h"
#include "platform/memory_terminal.h"

namespace trivert {
namespace {

constexpr int kEnd = CharacterSource::kEnd;

class CharacterSourceTest : public ::testing::Test {
 protected:
  void attach(const std::string& path) { source.attach_file(files.open_for_reading(path).file); }

  std::string take(std::size_t count) {
    std::string taken;
    for (std::size_t i = 0; i < count; ++i) taken.push_back(static_cast<char>(source.take()));
    return taken;
  }

  MemoryFileSystem files;
  CharacterSource source;
};

TEST_F(CharacterSourceTest, DiskFileMovesInWholeBlocksAndNothingTwice) {
  std::string bytes;
  for (int i = 0; i < 1100; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  files.add_file("/work/in.vtx", bytes);
  attach("in.vtx");
  EXPECT_EQ(files.reads(), 0);
  EXPECT_EQ(take(512), bytes.substr(0, 512));
  EXPECT_EQ(files.reads(), 1);
  // Stepping back over the start of a block takes the byte from the buffer.
  EXPECT_EQ(source.take(), bytes[512]);
  source.step_back();
  EXPECT_EQ(take(588), bytes.substr(512));
  EXPECT_EQ(files.reads(), 3);
  EXPECT_EQ(source.take(), kEnd);
  EXPECT_EQ(source.take(), kEnd);
  EXPECT_EQ(files.reads(), 4);  // one empty read, and the end is never asked again
}

TEST_F(CharacterSourceTest, CtrlZEndsADiskFileForGood) {
  files.add_file("/work/in.vtx", "ab\x1a" + std::string(2000, 'c'));
  attach("in.vtx");
  EXPECT_EQ(take(2), "ab");
  EXPECT_EQ(source.take(), kEnd);
  EXPECT_EQ(source.take(), kEnd);
  EXPECT_EQ(files.reads(), 1);
}

TEST_F(CharacterSourceTest, DeviceReadsOneByteAtATimeAndKeepsCtrlZ) {
  files.add_device("/dev/ttyS9", "a\032b");
  attach("/dev/ttyS9");
  EXPECT_EQ(source.take(), 'a');
  source.step_back();
  EXPECT_EQ(take(3), "a\032b");
  EXPECT_EQ(source.take(), kEnd);
  EXPECT_EQ(files.reads(), 4);  // three bytes and the empty read
}

TEST_F(CharacterSourceTest, KeyboardNeverEnds) {
  MemoryTerminal keyboard;
  keyboard.type("\032x");
  source.attach_keyboard(keyboard);
  EXPECT_EQ(source.take(), 26);
  EXPECT_EQ(source.take(), 'x');
  source.step_back();
  EXPECT_EQ(source.take(), 'x');
  // A keyboard that has gone away is a failing device, not the end of input.
  try {
    source.take();
    FAIL() << "no failure from a closed keyboard";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code(), code::kDeviceIoError);
  }
}

// The first line end may stand in any block, and a CR LF may be split by the
// end of one: the bytes handed out are those of the same text with CR LF.
TEST_F(CharacterSourceTest, LineFeedLinesAcrossBlockEnds) {
  struct Case {
    std::string bytes;
    std::string handed_out;
  };
  const std::string first_block(512, 'x');
  const std::string almost_block(511, 'x');
  const Case cases[] = {
      {first_block + "a\nb\n", first_block + "a\r\nb\r\n"},    // decided in block two
      {almost_block + "\r\na\nb", almost_block + "\r\na\nb"},  // CR first, LF in block two
      {"a\n" + std::string(509, 'x') + "\r\nb\n", "a\r\n" + std::string(509, 'x') + "\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    for (const char* path : {"/work/in.vtx", "/dev/ttyS9"}) {
      MemoryFileSystem own;
      if (path[1] == 'w') {
        own.add_file(path, c.bytes);
      } else {
        own.add_device(path, c.bytes);
      }
      CharacterSource fresh;
      fresh.attach_file(own.open_for_reading(path).file);
      std::string taken;
      for (int b = fresh.take(); b != kEnd; b = fresh.take()) taken.push_back(static_cast<char>(b));
      EXPECT_EQ(taken, c.handed_out) << path << " " << c.bytes.size();
    }
  }
}

}  // namespace
}  // namespace trivert
