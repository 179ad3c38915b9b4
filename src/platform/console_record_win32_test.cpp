/*
 * Checks the path from Windows input records to the bytes a terminal reads. Hand-built records go
 * through console_event_of and then key_bytes_of, and the tests compare the joined bytes and,
 * where it matters, the number of bells. The static assertions hold the flag values that both
 * steps rely on.
 */
#include "platform/console_record_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace trivert {
namespace {

// The control key flags of console_keys.h are the console's own.
static_assert(console_control::kRightAlt == RIGHT_ALT_PRESSED);
static_assert(console_control::kLeftAlt == LEFT_ALT_PRESSED);
static_assert(console_control::kRightCtrl == RIGHT_CTRL_PRESSED);
static_assert(console_control::kLeftCtrl == LEFT_CTRL_PRESSED);
static_assert(console_control::kShift == SHIFT_PRESSED);

// The record is zeroed first, so fields not set here, such as the scan code, are 0. The repeat
// count is 1, so a press stands for one keystroke.
INPUT_RECORD key(bool down, WORD virtual_key, wchar_t character, DWORD state = 0) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

INPUT_RECORD of_type(WORD type) {
  INPUT_RECORD record{};
  record.EventType = type;
  return record;
}

// What the keyboard makes of a run of records, as the terminal reads them.
std::string bytes_of(const std::vector<INPUT_RECORD>& records, int* bells = nullptr) {
  std::string bytes;
  for (const INPUT_RECORD& record : records) {
    ConsoleKeyBytes got = key_bytes_of(console_event_of(record));
    bytes += got.bytes;
    if (bells != nullptr && got.bell) ++*bells;
  }
  return bytes;
}

TEST(ConsoleRecords, SequenceCharactersOfTheVirtualTerminalModePassThrough) {
  std::vector<INPUT_RECORD> records;
  // Each character arrives as a press and a release with virtual key 0. The expected text holds
  // each character once, so the releases must add nothing.
  for (wchar_t c : std::wstring(L"\x1b[1;5C\x1b[A")) {
    records.push_back(key(true, 0, c));
    records.push_back(key(false, 0, c));
  }
  EXPECT_EQ(bytes_of(records), "\x1b[1;5C\x1b[A");
}

TEST(ConsoleRecords, KeysWithoutCharactersGoThroughTheTable) {
  // The modifier parameter is 1 plus 2 for Alt or 4 for Ctrl: Ctrl+Left gives 5 and Alt+Page Down
  // gives 3. F5 and Home, pressed without modifiers, carry no such parameter.
  EXPECT_EQ(bytes_of({key(true, VK_LEFT, 0, LEFT_CTRL_PRESSED), key(false, VK_LEFT, 0),
                      key(true, VK_F5, 0), key(true, VK_NEXT, 0, LEFT_ALT_PRESSED),
                      key(true, VK_HOME, 0)}),
            "\x1b[1;5D\x1b[15~\x1b[6;3~\x1b[H");
}

TEST(ConsoleRecords, TypedCharactersAreCodePage437AndTheRestRingsTheBell) {
  int bells = 0;
  // U+00E9 is 0x82 in code page 437, while the euro sign has no place there: it adds no byte and
  // accounts for the single bell.
  EXPECT_EQ(bytes_of({key(true, 'A', L'a'), key(true, 'E', L'\u00E9'), key(true, 'E', L'\u20AC'),
                      key(true, 'C', 3, LEFT_CTRL_PRESSED), key(true, VK_RETURN, L'\r')},
                     &bells),
            "a\x82\x03\r");
  EXPECT_EQ(bells, 1);
}

TEST(ConsoleRecords, ReleasesMouseSizeMenuAndFocusAreSkipped) {
  int bells = 0;
  // The release carries the character 'a', so only its key_down of false keeps it out of the
  // result.
  EXPECT_EQ(bytes_of({key(false, 'A', L'a'), of_type(MOUSE_EVENT),
                      of_type(WINDOW_BUFFER_SIZE_EVENT), of_type(MENU_EVENT), of_type(FOCUS_EVENT)},
                     &bells),
            "");
  EXPECT_EQ(bells, 0);
}

}  // namespace
}  // namespace trivert
