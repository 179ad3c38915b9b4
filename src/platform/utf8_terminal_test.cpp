/*
 * Feeds scripted bytes to a MemoryTerminal, reads them back through a Utf8Terminal, and compares
 * the resulting bytes and the bells written to the screen. The table holds one script per row; a
 * separate test breaks in the middle of a character.
 */
#include "platform/utf8_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/memory_terminal.h"

namespace trivert {
namespace {

const std::string kPause(MemoryTerminal::kPause);

// A row's literal is split where a letter after a hex escape is itself a hex digit, as the escape
// would take it in.
struct TypedCase {
  std::string name;
  std::vector<std::string> script;  // bytes typed together, or a gap in typing
  std::string bytes;                // what the program reads
  // One for each refusal, not for each character: E0 80 80 rings three times, as the first 80
  // breaks E0 off and is then read again as a stray byte, like the second.
  int bells;
};

class Utf8TerminalTest : public testing::TestWithParam<TypedCase> {};

TEST_P(Utf8TerminalTest, TypedCharactersBecomeCodePage437) {
  MemoryTerminal terminal;
  terminal.type_script(GetParam().script);
  Utf8Terminal typed(terminal);
  std::string bytes;
  // The wait has no limit, so the loop relies on the memory terminal giving a status other than a
  // byte once the script is used up.
  for (ByteRead read = typed.read_byte(-1); read.status == ReadStatus::kByte;
       read = typed.read_byte(-1)) {
    bytes += static_cast<char>(read.byte);
  }
  EXPECT_EQ(bytes, GetParam().bytes);
  EXPECT_EQ(std::count(terminal.written().begin(), terminal.written().end(), '\a'),
            GetParam().bells);
}

// Test names must be unique within the suite and hold only letters, digits and underscores, which
// the rows' names keep to.
std::string case_name(const testing::TestParamInfo<TypedCase>& info) { return info.param.name; }

// Expected bytes are code page 437: 0x82 e-acute, 0xE1 sharp s, 0xB3 a
// vertical line, 0xFF the no-break space.
INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8TerminalTest,
    testing::Values(
        TypedCase{"AsciiAndSequencesPass", {"a\r\x7f\x1b[A\x03"}, "a\r\x7f\x1b[A\x03", 0},
        TypedCase{"TwoAndThreeBytes",
                  {"caf\xC3\xA9 \xC3\x9F\xE2\x94\x82\xC2\xA0"},
                  "caf\x82 \xE1\xB3\xFF",
                  0},
        TypedCase{"LackedByTheCodePage",
                  {"a\xE2\x82\xAC"
                   "b\xC3\x80"},
                  "ab",
                  2},
        TypedCase{"FourBytesOneBell", {"\xF0\x9F\x98\x80x"}, "x", 1},
        TypedCase{"CutByAPause", {"\xC3", kPause, "a\xE2\x94", kPause, "b"}, "ab", 2},
        TypedCase{"CutByAnotherByte",
                  {"\xC3"
                   "a\xE2\x94\x1b[C\xC3\xC3\xA9"},
                  "a\x1b[C\x82",
                  3},
        TypedCase{"StrayAndImpossibleBytes",
                  {"\x80\xBF\xC0\xC1\xF5\xFF"
                   "a"},
                  "a",
                  6},
        TypedCase{"NoSecondForm",
                  {"\xE0\x80\x80"
                   "a"},
                  "a",
                  3},  // an overlong NUL
        TypedCase{"NoUtf16Half",
                  {"\xED\xA0\x80"
                   "a"},
                  "a",
                  3}),
    case_name);

TEST(Utf8TerminalTest, BreakSignalInACharacterDropsIt) {
  MemoryTerminal terminal;
  terminal.watch_break(true);
  terminal.type("\xC3");
  terminal.interrupt();
  // A whole character follows the break, so a first byte left over from before it would show up as
  // a bell or a wrong byte.
  terminal.type("\xC3\xA9");
  Utf8Terminal typed(terminal);
  EXPECT_EQ(typed.read_byte(-1).status, ReadStatus::kInterrupt);
  ByteRead next = typed.read_byte(-1);
  EXPECT_EQ(next.status, ReadStatus::kByte);
  EXPECT_EQ(next.byte, 0x82);
  // A character dropped by a break is cut short, not refused, so no bell sounds.
  EXPECT_EQ(terminal.written(), "");
}

}  // namespace
}  // namespace trivert
