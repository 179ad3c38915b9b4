#include "platform/key_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_terminal.h"

namespace trivert {
namespace {

// A script piece: bytes typed together, or a gap in typing.
const std::string kPause(MemoryTerminal::kPause);

struct FramingCase {
  std::string name;
  std::vector<std::string> script;
  // Each key's bytes; a cut-off sequence is marked with a trailing '!'.
  std::vector<std::string> keys;
};

std::vector<std::string> keys_until_closed(KeyReader& reader) {
  std::vector<std::string> keys;
  for (KeyBytes key = reader.next_key(); key.status == ReadStatus::kByte; key = reader.next_key()) {
    keys.push_back(key.complete ? key.bytes : key.bytes + "!");
    if (keys.size() > 100) break;  // a reader that never ends is a fault, not a hang
  }
  return keys;
}

class KeyReaderTest : public testing::TestWithParam<FramingCase> {};

TEST_P(KeyReaderTest, SplitsIntoWholeKeys) {
  MemoryTerminal terminal;
  terminal.type_script(GetParam().script);
  KeyReader reader(terminal);
  EXPECT_EQ(keys_until_closed(reader), GetParam().keys);
}

std::string case_name(const testing::TestParamInfo<FramingCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyReaderTest,
    testing::Values(
        FramingCase{"Bytes", {"a\r\x7f"}, {"a", "\r", "\x7f"}},
        FramingCase{"Sequences",
                    {"\x1b[A\x1b[1~\x1b[15~\x1bOH\x1b[1;5D"},
                    {"\x1b[A", "\x1b[1~", "\x1b[15~", "\x1bOH", "\x1b[1;5D"}},
        FramingCase{"UnknownSequenceWhole", {"\x1b[99;2Zq"}, {"\x1b[99;2Z", "q"}},
        FramingCase{"AltLetter", {"\x1bx"}, {"\x1bx"}},
        FramingCase{"LoneEscape", {"\x1b", kPause, "a"}, {"\x1b", "a"}},
        FramingCase{"EscapeBeforeKey", {"\x1b\x1b[B\x1b\r"}, {"\x1b", "\x1b[B", "\x1b", "\r"}},
        FramingCase{"CutByPause",
                    {"\x1b[1", kPause, "a\x1bO", kPause, "b"},
                    {"\x1b[1!", "a", "\x1bO!", "b"}},
        FramingCase{"CutByControl", {"\x1b[1\r\x1bO\x03"}, {"\x1b[1!", "\r", "\x1bO!", "\x03"}},
        FramingCase{"PauseBeforeAKeyIsNoKey", {kPause, "a"}, {"a"}}),
    case_name);

TEST(KeyReaderTest, BreakSignalDropsABegunSequence) {
  MemoryTerminal terminal;
  terminal.watch_break(true);
  terminal.type("\x1b[1");
  terminal.interrupt();
  terminal.type("a");
  KeyReader reader(terminal);
  EXPECT_EQ(reader.next_key().status, ReadStatus::kInterrupt);
  EXPECT_EQ(reader.next_key().bytes, "a");
  EXPECT_EQ(reader.next_key().status, ReadStatus::kClosed);
}

// A terminal that sends an escape sequence without end gets one key of
// bounded size for it, and the keys after it arrive as typed.
TEST(KeyReaderTest, EndlessSequenceIsOneBoundedKey) {
  MemoryTerminal terminal;
  terminal.type("\x1b[" + std::string(1 << 20, '1') + "Ax\x1b[A");
  KeyReader reader(terminal);
  const KeyBytes endless = reader.next_key();
  EXPECT_EQ(endless.status, ReadStatus::kByte);
  EXPECT_FALSE(endless.complete);
  EXPECT_LE(endless.bytes.size(), 32u);
  EXPECT_LE(endless.bytes.capacity(), 64u);
  EXPECT_TRUE(endless.bytes.starts_with("\x1b[111"));
  EXPECT_EQ(reader.next_key().bytes, "x");
  const KeyBytes after = reader.next_key();
  EXPECT_EQ(after.bytes, "\x1b[A");
  EXPECT_TRUE(after.complete);
}

}  // namespace
}  // namespace trivert
