/*
 * Checks how console key records become terminal bytes. press() builds a record, key_bytes_of
 * turns it into bytes and a bell flag, and the tests compare both. A table covers keys without a
 * character, which go by their virtual-key code; the other tests cover records with a character,
 * those outside the code page, and records that must give nothing.
 */
#include "platform/console_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/test_case_label.h"

namespace trivert {
namespace {

using namespace console_control;

// The left keys stand for both; cases that name a right key make sure its flag counts as well.
constexpr std::uint32_t kCtrl = kLeftCtrl;
constexpr std::uint32_t kAlt = kLeftAlt;

ConsoleEvent press(std::uint16_t virtual_key, char16_t character, std::uint32_t state = 0) {
  // The values follow the order of ConsoleEvent's fields: a key going down, with a repeat count of
  // 1.
  return ConsoleEvent{ConsoleEventKind::kKey, true, 1, virtual_key, character, state};
}

struct VirtualKeyCase {
  std::string name;
  std::uint16_t virtual_key;
  std::uint32_t state;
  // Empty when the key is to give nothing.
  std::string bytes;
};

// Letter keys need a "1" before a modifier, while numbered keys keep their own number. F1 to F4
// also change their opening: plain F1 is "ESC O P", but with Ctrl it is "ESC [ 1 ; 5 P".
const VirtualKeyCase kVirtualKeyCases[] = {
    {"Up", 0x26, 0, "\x1b[A"},
    {"Down", 0x28, 0, "\x1b[B"},
    {"Right", 0x27, 0, "\x1b[C"},
    {"Left", 0x25, 0, "\x1b[D"},
    {"Home", 0x24, 0, "\x1b[H"},
    {"End", 0x23, 0, "\x1b[F"},
    {"Ins", 0x2D, 0, "\x1b[2~"},
    {"Del", 0x2E, 0, "\x1b[3~"},
    {"PgUp", 0x21, 0, "\x1b[5~"},
    {"PgDn", 0x22, 0, "\x1b[6~"},
    {"F1", 0x70, 0, "\x1bOP"},
    {"F2", 0x71, 0, "\x1bOQ"},
    {"F3", 0x72, 0, "\x1bOR"},
    {"F4", 0x73, 0, "\x1bOS"},
    {"F5", 0x74, 0, "\x1b[15~"},
    {"F6", 0x75, 0, "\x1b[17~"},
    {"F7", 0x76, 0, "\x1b[18~"},
    {"F8", 0x77, 0, "\x1b[19~"},
    {"F9", 0x78, 0, "\x1b[20~"},
    {"F10", 0x79, 0, "\x1b[21~"},
    {"F11", 0x7A, 0, "\x1b[23~"},
    {"F12", 0x7B, 0, "\x1b[24~"},
    {"Esc", 0x1B, 0, "\x1b"},
    {"Backspace", 0x08, 0, "\x08"},
    {"Enter", 0x0D, 0, "\r"},
    {"Tab", 0x09, 0, "\t"},
    // Ctrl: the xterm modifier 5, on either Ctrl key.
    {"CtrlUp", 0x26, kCtrl, "\x1b[1;5A"},
    {"CtrlDown", 0x28, kRightCtrl, "\x1b[1;5B"},
    {"CtrlRight", 0x27, kCtrl, "\x1b[1;5C"},
    {"CtrlLeft", 0x25, kRightCtrl, "\x1b[1;5D"},
    {"CtrlHome", 0x24, kCtrl, "\x1b[1;5H"},
    {"CtrlEnd", 0x23, kCtrl, "\x1b[1;5F"},
    {"CtrlIns", 0x2D, kCtrl, "\x1b[2;5~"},
    {"CtrlDel", 0x2E, kCtrl, "\x1b[3;5~"},
    {"CtrlPgUp", 0x21, kCtrl, "\x1b[5;5~"},
    {"CtrlPgDn", 0x22, kCtrl, "\x1b[6;5~"},
    {"CtrlF1", 0x70, kCtrl, "\x1b[1;5P"},
    {"CtrlF5", 0x74, kCtrl, "\x1b[15;5~"},
    {"CtrlF12", 0x7B, kCtrl, "\x1b[24;5~"},
    // Alt: modifier 3; Shift 2; all together 8.
    {"AltUp", 0x26, kAlt, "\x1b[1;3A"},
    {"AltHome", 0x24, kRightAlt, "\x1b[1;3H"},
    {"AltDel", 0x2E, kAlt, "\x1b[3;3~"},
    {"AltF4", 0x73, kAlt, "\x1b[1;3S"},
    {"AltF9", 0x78, kAlt, "\x1b[20;3~"},
    {"ShiftEnd", 0x23, kShift, "\x1b[1;2F"},
    {"CtrlAltShiftPgDn", 0x22, kCtrl | kAlt | kShift, "\x1b[6;8~"},
    // Keys of no meaning alone: Shift, Ctrl, Caps Lock.
    {"Shift", 0x10, kShift, ""},
    {"Ctrl", 0x11, kCtrl, ""},
    {"CapsLock", 0x14, 0, ""},
};

class VirtualKeyTest : public ::testing::TestWithParam<VirtualKeyCase> {};

TEST_P(VirtualKeyTest, KeyWithoutCharacterBecomesItsSequence) {
  const VirtualKeyCase& key = GetParam();
  // The character of 0 is what sends the record to the virtual-key lookup instead of the character
  // path.
  ConsoleKeyBytes got = key_bytes_of(press(key.virtual_key, 0, key.state));
  EXPECT_EQ(got.bytes, key.bytes);
  EXPECT_FALSE(got.bell);
}

// The names label the single tests, so each row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Table, VirtualKeyTest, ::testing::ValuesIn(kVirtualKeyCases),
                         label_by(&VirtualKeyCase::name));

// What the virtual terminal input mode sends: made-up records with
// virtual key 0, one per byte, Alt state or not.
TEST(ConsoleKeys, SequenceCharactersPassThroughAsBytes) {
  std::string bytes;
  // The literal is split because "a" is a hexadecimal digit and would otherwise become part of the
  // \x1b escape.
  const std::u16string_view typed =
      u"\x1b[1;5D\x1b[15~\x1b"
      u"a";
  for (char16_t c : typed) {
    // Alt is held on purpose: with a real key each byte would get an ESC in front, but virtual key
    // 0 prevents that.
    bytes += key_bytes_of(press(0, c, kAlt)).bytes;
  }
  EXPECT_EQ(bytes,
            "\x1b[1;5D\x1b[15~\x1b"
            "a");
}

TEST(ConsoleKeys, CharactersAreTheirCodePage437Bytes) {
  EXPECT_EQ(key_bytes_of(press('A', u'a')).bytes, "a");
  EXPECT_EQ(key_bytes_of(press('E', u'\u00E9')).bytes, "\x82");
  // The console has already made Ctrl-C into character 3, so the byte comes from the character and
  // Ctrl adds no modifier.
  EXPECT_EQ(key_bytes_of(press('C', 3, kCtrl)).bytes, "\x03");  // Ctrl-C, the break key
  // Enter and Backspace carry a character here and take the character path, yet must give the same
  // bytes as their rows in the table.
  EXPECT_EQ(key_bytes_of(press(0x0D, u'\r')).bytes, "\r");
  EXPECT_EQ(key_bytes_of(press(0x08, 8)).bytes, "\x08");
  ConsoleEvent held = press('X', u'x');
  // One record can stand for several presses of a held key; its bytes are repeated that many
  // times.
  held.repeat_count = 3;
  EXPECT_EQ(key_bytes_of(held).bytes, "xxx");
}

TEST(ConsoleKeys, AltWithACharacterIsEscThenTheCharacterButAltGrIsNot) {
  EXPECT_EQ(key_bytes_of(press('A', u'a', kAlt)).bytes,
            "\x1b"
            "a");
  // AltGr arrives as right Alt with left Ctrl, and the held Ctrl is what keeps the ESC away.
  EXPECT_EQ(key_bytes_of(press('Q', u'@', kRightAlt | kLeftCtrl)).bytes, "@");
}

TEST(ConsoleKeys, CharacterOutsideCodePage437IsNotTakenAndRingsTheBell) {
  ConsoleKeyBytes euro = key_bytes_of(press('E', u'\u20AC', kRightAlt | kLeftCtrl));
  EXPECT_EQ(euro.bytes, "");
  EXPECT_TRUE(euro.bell);
  // A character beyond the basic plane comes in two halves: one bell.
  EXPECT_TRUE(key_bytes_of(press(0, char16_t{0xD83D})).bell);
  // The second half stays silent because the first has already rung, and neither half gives a
  // byte.
  EXPECT_FALSE(key_bytes_of(press(0, char16_t{0xDE00})).bell);
  EXPECT_EQ(key_bytes_of(press(0, char16_t{0xDE00})).bytes, "");
}

TEST(ConsoleKeys, ReleasesAndOtherEventsAreSkipped) {
  // The release keeps its character, so only key_down can stop it from giving "a"; likewise the
  // arrow's release below would give "ESC [ A".
  ConsoleEvent release = press('A', u'a');
  release.key_down = false;
  ConsoleEvent up_release = press(0x26, 0);
  up_release.key_down = false;
  for (ConsoleEventKind kind : {ConsoleEventKind::kMouse, ConsoleEventKind::kWindowSize,
                                ConsoleEventKind::kMenu, ConsoleEventKind::kFocus}) {
    // The key fields still describe a pressed "a", so the empty result can come only from the
    // event's kind.
    ConsoleEvent other = press('A', u'a');
    other.kind = kind;
    EXPECT_EQ(key_bytes_of(other).bytes, "") << static_cast<int>(kind);
  }
  EXPECT_EQ(key_bytes_of(release).bytes, "");
  EXPECT_EQ(key_bytes_of(up_release).bytes, "");
  EXPECT_FALSE(key_bytes_of(release).bell);
}

}  // namespace
}  // namespace trivert
