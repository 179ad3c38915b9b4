#include "platform/console_keys.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/code_page_437.h"

namespace trivert {
namespace {

constexpr char kEsc = '\x1b';

// How a key's sequence takes the modifier: "ESC [ 1 ; m X" for the final
// letter keys (plain "ESC [ X", or "ESC O X" for F1-F4), "ESC [ n ; m ~" for
// the numbered ones (plain "ESC [ n ~").
enum class Form { kCsiLetter, kSs3Letter, kNumbered, kByte };

struct VirtualKey {
  std::uint16_t code;
  Form form;
  std::string_view text;  // the final letter, the number or the byte
};

constexpr std::array<VirtualKey, 26> kVirtualKeys = {{
    {0x26, Form::kCsiLetter, "A"},  // Up
    {0x28, Form::kCsiLetter, "B"},  // Down
    {0x27, Form::kCsiLetter, "C"},  // Right
    {0x25, Form::kCsiLetter, "D"},  // Left
    {0x24, Form::kCsiLetter, "H"},  // Home
    {0x23, Form::kCsiLetter, "F"},  // End
    {0x2D, Form::kNumbered, "2"},   // Insert
    {0x2E, Form::kNumbered, "3"},   // Delete
    {0x21, Form::kNumbered, "5"},   // Page Up
    {0x22, Form::kNumbered, "6"},   // Page Down
    {0x70, Form::kSs3Letter, "P"},  // F1
    {0x71, Form::kSs3Letter, "Q"},  // F2
    {0x72, Form::kSs3Letter, "R"},  // F3
    {0x73, Form::kSs3Letter, "S"},  // F4
    {0x74, Form::kNumbered, "15"},  // F5
    {0x75, Form::kNumbered, "17"},  // F6
    {0x76, Form::kNumbered, "18"},  // F7
    {0x77, Form::kNumbered, "19"},  // F8
    {0x78, Form::kNumbered, "20"},  // F9
    {0x79, Form::kNumbered, "21"},  // F10
    {0x7A, Form::kNumbered, "23"},  // F11
    {0x7B, Form::kNumbered, "24"},  // F12
    {0x1B, Form::kByte, "\x1b"},    // Esc
    {0x08, Form::kByte, "\x08"},    // Backspace
    {0x0D, Form::kByte, "\r"},      // Enter
    {0x09, Form::kByte, "\t"},      // Tab
}};

bool any(std::uint32_t state, std::uint32_t flags) { return (state & flags) != 0; }

bool alt_held(std::uint32_t state) {
  return any(state, console_control::kLeftAlt | console_control::kRightAlt);
}

bool ctrl_held(std::uint32_t state) {
  return any(state, console_control::kLeftCtrl | console_control::kRightCtrl);
}

// xterm's modifier number: 1 and one each for Shift, two for Alt, four for Ctrl.
int modifier_number(std::uint32_t state) {
  return 1 + (any(state, console_control::kShift) ? 1 : 0) + (alt_held(state) ? 2 : 0) +
         (ctrl_held(state) ? 4 : 0);
}

std::string sequence(const VirtualKey& key, int modifier) {
  std::string bytes;
  if (key.form == Form::kByte) return bytes.append(key.text);
  const bool plain = modifier == 1;
  const bool numbered = key.form == Form::kNumbered;
  bytes.append(key.form == Form::kSs3Letter && plain ? "\x1bO" : "\x1b[");
  if (numbered) {
    bytes.append(key.text);
  } else if (!plain) {
    bytes.append("1");
  }
  if (!plain) bytes.append(";").append(std::to_string(modifier));
  return bytes.append(numbered ? std::string_view("~") : key.text);
}

std::optional<std::string> virtual_key_bytes(const ConsoleEvent& event) {
  const auto* key = std::find_if(kVirtualKeys.begin(), kVirtualKeys.end(),
                                 [&](const VirtualKey& k) { return k.code == event.virtual_key; });
  if (key == kVirtualKeys.end()) return std::nullopt;
  return sequence(*key, modifier_number(event.control_state));
}

// The second half of a character outside the basic plane: its first half
// has already sounded the bell.
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

ConsoleKeyBytes character_bytes(const ConsoleEvent& event) {
  std::optional<unsigned char> byte = code_page_437_of(event.character);
  if (!byte) return {{}, !is_low_surrogate(event.character)};
  std::string one(1, static_cast<char>(*byte));
  const bool real_key = event.virtual_key != 0;
  if (real_key && alt_held(event.control_state) && !ctrl_held(event.control_state)) {
    one.insert(one.begin(), kEsc);
  }
  return {one, false};
}

ConsoleKeyBytes repeated(ConsoleKeyBytes once, std::uint16_t count) {
  std::string all;
  for (std::uint16_t i = 0; i < std::max<std::uint16_t>(count, 1); ++i) all += once.bytes;
  once.bytes = std::move(all);
  return once;
}

}  // namespace

ConsoleKeyBytes key_bytes_of(const ConsoleEvent& event) {
  if (event.kind != ConsoleEventKind::kKey || !event.key_down) return {};
  if (event.character != 0) return repeated(character_bytes(event), event.repeat_count);
  std::optional<std::string> bytes = virtual_key_bytes(event);
  if (!bytes) return {};
  return repeated({*bytes, false}, event.repeat_count);
}

}  // namespace trivert
