/*
 * Runs byte scripts through the terminal and the redirected key source and compares the decoded
 * keys with tables of expected ones. A row's script is loaded into an in-memory terminal or stream
 * first; then a key source is built on it and keys_until_end() drains it into a list. Both suites
 * share the row type, but the terminal suite acts on the pause and break markers while the
 * redirected suite joins the pieces into one input. A last test asks both sources for keys again
 * after their end.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_streams.h"
#include "platform/memory_terminal.h"

namespace trivert {
namespace {

using enum KeyName;

Key character(unsigned char c) { return Key{kCharacter, c}; }
// Named keys are expected with character 0; a byte value is expected with kCharacter alone.
Key key(KeyName name) { return Key{name, 0}; }

// Script pieces for the keyboard: bytes typed together, or one of the markers.
const std::string kPause = "<pause>";
// A marker counts when it is a whole script piece; inside a longer piece the same text would be
// typed as ordinary bytes.
const std::string kBreakSignal = "<break>";

// One row of either table. The closing kEndOfInput is not listed in keys, because keys_until_end()
// stops at it without storing it.
struct DecodeCase {
  std::string name;
  std::vector<std::string> script;
  std::vector<Key> keys;  // before the end of input
};

// Gives up once 101 keys are collected. That is longer than any expected list here, so a source
// that never reports its end fails the comparison.
std::vector<Key> keys_until_end(KeySource& source) {
  std::vector<Key> keys;
  for (Key next = source.next_key(); next.name != kEndOfInput; next = source.next_key()) {
    keys.push_back(next);
    if (keys.size() > 100) break;  // a decoder that never ends is a fault, not a hang
  }
  return keys;
}

class TerminalKeysTest : public testing::TestWithParam<DecodeCase> {};

// The whole script is in the terminal before the decoder is asked for its first key, so a row
// fixes the order of bytes, pauses and breaks exactly.
TEST_P(TerminalKeysTest, DecodesScript) {
  MemoryTerminal terminal;
  // Comes before the script loop, so that watching is already on when a row calls interrupt().
  terminal.watch_break(true);
  for (const std::string& piece : GetParam().script) {
    if (piece == kPause) {
      terminal.pause();
    } else if (piece == kBreakSignal) {
      terminal.interrupt();
    } else {
      terminal.type(piece);
    }
  }
  TerminalKeys keys(terminal);
  EXPECT_EQ(keys_until_end(keys), GetParam().keys);
}

// GoogleTest builds the test's name from this, so row names must be unique within a suite and hold
// just letters, digits and underscores.
std::string case_name(const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; }

// Where a sequence stops decides its result. ESC O followed by a pause is Alt with a letter, one
// kBell; ESC [ 1 cut off by Ctrl-C is kIgnored and then kBreak, so the control key is not lost; a
// break signal after ESC [ gives kBreak alone. An ESC directly before another sequence is a key of
// its own: ESC ESC [ A gives kEscape, then the kBell of the Up arrow. The row with a zero byte
// passes its length, 8, since a plain literal would end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TerminalKeysTest,
    testing::Values(
        DecodeCase{
            "PrintableAndHigh", {"a~\xc8"}, {character('a'), character('~'), character(0xc8)}},
        DecodeCase{"EditingControls",
                   {"\r\x08\x7f\t\x15\x05\x1d\x1c\x0b\x0e\x02\x06\x12\x03\n"},
                   {key(kEnter), key(kBackspace), key(kBackspace), key(kTab), key(kEscape),
                    key(kCtrlEnd), key(kLeft), key(kRight), key(kHome), key(kEnd), key(kWordLeft),
                    key(kWordRight), key(kInsert), key(kBreak), key(kLineFeed)}},
        DecodeCase{"BellIgnoredAndCharacterControls",
                   {std::string("\x07\x0c\x14\x01\x1a\x1e\x1f\0", 8)},
                   {key(kBell), key(kBell), key(kIgnored), character(1), character(26),
                    character(30), character(31), character(0)}},
        DecodeCase{"Arrows",
                   {"\x1b[A\x1b[B\x1b[C\x1b[D"},
                   {key(kBell), key(kBell), key(kRight), key(kLeft)}},
        DecodeCase{"HomeAndEndInEveryForm",
                   {"\x1b[H\x1b[1~\x1bOH\x1b[F\x1b[4~\x1bOF"},
                   {key(kHome), key(kHome), key(kHome), key(kEnd), key(kEnd), key(kEnd)}},
        DecodeCase{"InsDelAndPages",
                   {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
                   {key(kInsert), key(kDelete), key(kIgnored), key(kIgnored)}},
        DecodeCase{"ControlWithCursorKeys",
                   {"\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F"},
                   {key(kWordLeft), key(kWordRight), key(kBell), key(kCtrlEnd)}},
        DecodeCase{"FunctionKeys",
                   {"\x1bOP\x1bOS\x1b[15~\x1b[24~x"},
                   {key(kIgnored), key(kIgnored), key(kIgnored), key(kIgnored), character('x')}},
        DecodeCase{"UnknownSequenceIgnoredWhole",
                   {"\x1b[99;99Zq\x1b[1;2Ar"},
                   {key(kIgnored), character('q'), key(kIgnored), character('r')}},
        DecodeCase{"AltWithLetterIsBell",
                   {"\x1bx\x1bO", kPause, "y"},
                   {key(kBell), key(kBell), character('y')}},
        DecodeCase{"LoneEscapeBeforePause", {"\x1b", kPause, "a"}, {key(kEscape), character('a')}},
        DecodeCase{"LoneEscapeAtEnd", {"\x1b"}, {key(kEscape)}},
        DecodeCase{"EscapeThenOtherKeyKeepsBoth",
                   {"\x1b\x1b[A\x1b\r"},
                   {key(kEscape), key(kBell), key(kEscape), key(kEnter)}},
        DecodeCase{"ControlCutsOffSequence", {"\x1b[1\x03"}, {key(kIgnored), key(kBreak)}},
        DecodeCase{
            "BreakSignal", {"a", kBreakSignal, "b"}, {character('a'), key(kBreak), character('b')}},
        DecodeCase{"BreakSignalInsideSequence", {"\x1b[", kBreakSignal}, {key(kBreak)}}),
    case_name);

class RedirectedKeysTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(RedirectedKeysTest, DecodesInput) {
  MemoryStreams streams;
  std::string input;
  // Pieces are simply joined, so splitting a script has no effect here and a marker would arrive
  // as its letters.
  for (const std::string& piece : GetParam().script) input += piece;
  streams.redirect_input(input);
  RedirectedKeys keys(streams);
  EXPECT_EQ(keys_until_end(keys), GetParam().keys);
}

// CR LF gives two keys, kEnter for the carriage return and kIgnored for the line feed, so the line
// still ends once. The bytes of ESC [ A stay three separate keys, and 0x7f is a character although
// the terminal table expects Backspace for it. The explicit length 7 keeps the zero byte and what
// follows it in the input.
INSTANTIATE_TEST_SUITE_P(
    Bytes, RedirectedKeysTest,
    testing::Values(
        DecodeCase{"LineEndIsOneEnter",
                   {"ab\r\n"},
                   {character('a'), character('b'), key(kEnter), key(kIgnored)}},
        DecodeCase{"EditingControlsAsTyped",
                   {"\x08\t\x1b\x03\x0b\x07"},
                   {key(kBackspace), key(kTab), key(kEscape), key(kBreak), key(kHome), key(kBell)}},
        DecodeCase{"UnnamedBytesAreCharacters",
                   {std::string("\x7f\x80\xff\0\x1e\x1f\x1a", 7)},
                   {character(0x7f), character(0x80), character(0xff), character(0),
                    character(0x1e), character(0x1f), character(0x1a)}},
        DecodeCase{"NoEscapeSequences", {"\x1b[A"}, {key(kEscape), character('['), character('A')}},
        DecodeCase{"EmptyInputEndsAtOnce", {""}, {}}),
    case_name);

// Nothing is typed and the input is empty, so the first call already meets the end.
TEST(KeyDecoderTest, ClosedSourcesKeepSayingEndOfInput) {
  MemoryTerminal terminal;
  TerminalKeys typed(terminal);
  MemoryStreams streams;
  streams.redirect_input("");
  RedirectedKeys redirected(streams);
  // The second round shows that reporting the end does not use it up: a caller may ask again and
  // gets the same key.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(typed.next_key(), key(kEndOfInput));
    EXPECT_EQ(redirected.next_key(), key(kEndOfInput));
  }
}

}  // namespace
}  // namespace trivert
