#pragma once

#include <cstdint>
#include <string>

namespace trivert {

// One console input record, as far as the keyboard needs it: what kind of
// event it is and, for a key, the fields of the console's key record.
enum class ConsoleEventKind { kKey, kMouse, kWindowSize, kMenu, kFocus };

struct ConsoleEvent {
  ConsoleEventKind kind = ConsoleEventKind::kKey;
  bool key_down = false;
  std::uint16_t repeat_count = 1;
  std::uint16_t virtual_key = 0;  // 0 for characters the console made up itself
  char16_t character = 0;         // 0 when the key gives none
  std::uint32_t control_state = 0;
};

// The console's control key state flags (the values the console uses).
namespace console_control {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
}  // namespace console_control

// What the keyboard takes from one record: the bytes a terminal would have
// sent for it, and whether the platform is to sound the bell (a character
// code page 437 lacks, which is not taken).
struct ConsoleKeyBytes {
  std::string bytes;
  bool bell = false;
};

// Turns a console input record into the bytes of D2's terminal keys, so that
// one key decoder serves both systems:
// - a key press with a character gives its code page 437 byte, once per
//   repeat; a character the console made up (virtual key 0, as the virtual
//   terminal input mode sends "ESC [ A" and the like) passes unchanged;
//   a real key with Alt but not Ctrl held (AltGr is both) is ESC and the byte;
// - a key press without a character is looked up by its virtual-key code:
//   arrows, Home, End, Ins, Del, PgUp, PgDn, F1-F12 as xterm sends them, with
//   the xterm modifier number for Shift, Alt and Ctrl ("ESC [ 1 ; 5 D" is
//   Ctrl-Left), and Esc, Backspace, Enter and Tab as their bytes;
// - key releases, keys of no meaning (Shift alone, ...), mouse, window size,
//   menu and focus events give nothing.
// Pure; raises nothing.
ConsoleKeyBytes key_bytes_of(const ConsoleEvent& event);

}  // namespace trivert
