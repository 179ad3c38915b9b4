/*
 * Reduces a Windows console input record to the fields of ConsoleEvent. The record's type is
 * looked up in a small table, and only a key event goes on to have its key fields copied.
 */
#include "platform/console_record_win32.h"

#include <windows.h>

#include <algorithm>
#include <array>

namespace trivert {
namespace {

struct EventKind {
  WORD type;
  ConsoleEventKind kind;
};

constexpr std::array<EventKind, 5> kKinds = {{
    {KEY_EVENT, ConsoleEventKind::kKey},
    {MOUSE_EVENT, ConsoleEventKind::kMouse},
    {WINDOW_BUFFER_SIZE_EVENT, ConsoleEventKind::kWindowSize},
    {MENU_EVENT, ConsoleEventKind::kMenu},
    {FOCUS_EVENT, ConsoleEventKind::kFocus},
}};

}  // namespace

// A record of a kind not in the table is taken for a focus event: skipped.
ConsoleEvent console_event_of(const INPUT_RECORD& record) {
  const auto* found = std::find_if(kKinds.begin(), kKinds.end(),
                                   [&](const EventKind& k) { return k.type == record.EventType; });
  ConsoleEvent event;
  event.kind = found == kKinds.end() ? ConsoleEventKind::kFocus : found->kind;
  // Event is a union, so KeyEvent may be read only after the type has proved to be KEY_EVENT;
  // other kinds return before that.
  if (event.kind != ConsoleEventKind::kKey) return event;
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  event.key_down = key.bKeyDown != FALSE;
  event.repeat_count = key.wRepeatCount;
  event.virtual_key = key.wVirtualKeyCode;
  event.character = static_cast<char16_t>(key.uChar.UnicodeChar);
  // Copied bit for bit, which works only while the console_control flags equal the Windows ones.
  event.control_state = key.dwControlKeyState;
  return event;
}

}  // namespace trivert
