#include "conversion/key_decoder.h"

#include <array>
#include <string>
#include <string_view>

namespace trivert {
namespace {

constexpr unsigned char kEsc = 27;
constexpr unsigned char kDel = 127;
// The bytes of one key's sequence arrive together; a longer gap means the
// user pressed Esc alone.
constexpr int kSequenceWaitMs = 50;

struct ControlMeaning {
  KeyName typed;       // from the keyboard
  KeyName redirected;  // from redirected standard input
};

constexpr ControlMeaning same(KeyName name) { return {name, name}; }

using enum KeyName;

// What each control character does, indexed by its byte. Redirected input
// differs only for the line feed, which a CR LF line end brings along.
// clang-format off
constexpr std::array<ControlMeaning, 32> kControls = {
    same(kCharacter), same(kCharacter), same(kWordLeft),        same(kBreak),      // ^@ ^A ^B ^C
    same(kCharacter), same(kCtrlEnd),   same(kWordRight),       same(kBell),       // ^D ^E ^F ^G
    same(kBackspace), same(kTab),       {kLineFeed, kIgnored},  same(kHome),       // ^H ^I ^J ^K
    same(kBell),      same(kEnter),     same(kEnd),             same(kCharacter),  // ^L ^M ^N ^O
    same(kCharacter), same(kCharacter), same(kInsert),          same(kCharacter),  // ^P ^Q ^R ^S
    same(kIgnored),   same(kEscape),    same(kCharacter),       same(kCharacter),  // ^T ^U ^V ^W
    same(kCharacter), same(kCharacter), same(kCharacter),       same(kEscape),     // ^X ^Y ^Z ^[
    same(kRight),     same(kLeft),      same(kCharacter),       same(kCharacter),  // ^\ ^] ^^ ^_
};
// clang-format on

struct Sequence {
  std::string_view bytes;  // what follows the ESC
  KeyName name;
};

// The sequences of the keys the editor acts on. Page Up/Down ("[5~", "[6~")
// and the function keys ("OP".."OS", "[15~" and up) are left out on purpose:
// like every sequence not listed, they are ignored.
constexpr std::array<Sequence, 20> kSequences = {{
    {"[A", kBell},        {"[B", kBell},         {"[C", kRight},   {"[D", kLeft},
    {"OA", kBell},        {"OB", kBell},         {"OC", kRight},   {"OD", kLeft},
    {"[H", kHome},        {"[1~", kHome},        {"OH", kHome},    {"[F", kEnd},
    {"[4~", kEnd},        {"OF", kEnd},          {"[2~", kInsert}, {"[3~", kDelete},
    {"[1;5D", kWordLeft}, {"[1;5C", kWordRight}, {"[1;5H", kBell}, {"[1;5F", kCtrlEnd},
}};

Key named(KeyName name) { return Key{name, 0}; }

Key sequence_key(std::string_view bytes) {
  for (const Sequence& known : kSequences) {
    if (known.bytes == bytes) return named(known.name);
  }
  return named(kIgnored);
}

bool is_letter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool is_sequence_byte(unsigned char byte) { return byte >= 0x20 && byte <= 0x7E; }

// A control sequence ends with a byte from '@' to '~'.
bool is_final_byte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

Key key_for_byte(unsigned char byte, bool from_terminal) {
  if (byte < kControls.size()) {
    const ControlMeaning& meaning = kControls[byte];
    KeyName name = from_terminal ? meaning.typed : meaning.redirected;
    return name == kCharacter ? Key{kCharacter, byte} : named(name);
  }
  if (byte == kDel && from_terminal) return named(kBackspace);
  return Key{kCharacter, byte};
}

Key TerminalKeys::next_key() {
  ByteRead read = next_byte();
  while (read.status == ReadStatus::kTimeout) read = next_byte();
  if (read.status == ReadStatus::kInterrupt) return named(kBreak);
  if (read.status == ReadStatus::kClosed) return named(kEndOfInput);
  if (read.byte != kEsc) return key_for_byte(read.byte, true);
  return after_escape();
}

ByteRead TerminalKeys::next_byte() {
  if (!holding_) return terminal_.read_byte(-1);
  holding_ = false;
  return held_;
}

void TerminalKeys::hold(ByteRead read) {
  held_ = read;
  holding_ = true;
}

Key TerminalKeys::after_escape() {
  ByteRead next = terminal_.read_byte(kSequenceWaitMs);
  if (next.status == ReadStatus::kInterrupt) return named(kBreak);
  if (next.status != ReadStatus::kByte) return named(kEscape);
  if (next.byte == '[') return control_sequence();
  if (next.byte == 'O') return shift_sequence();
  if (is_letter(next.byte)) return named(kBell);  // Alt with a letter
  // Esc pressed just before another key: both count.
  hold(next);
  return named(kEscape);
}

Key TerminalKeys::control_sequence() {
  std::string bytes = "[";
  for (;;) {
    ByteRead next = terminal_.read_byte(kSequenceWaitMs);
    if (next.status == ReadStatus::kInterrupt) return named(kBreak);
    if (next.status != ReadStatus::kByte) return named(kIgnored);
    if (!is_sequence_byte(next.byte)) {
      // A cut-off sequence: drop it, but keep the key that cut it.
      hold(next);
      return named(kIgnored);
    }
    bytes += static_cast<char>(next.byte);
    if (is_final_byte(next.byte)) return sequence_key(bytes);
  }
}

Key TerminalKeys::shift_sequence() {
  ByteRead next = terminal_.read_byte(kSequenceWaitMs);
  if (next.status == ReadStatus::kInterrupt) return named(kBreak);
  if (next.status != ReadStatus::kByte) return named(kBell);  // Alt-O
  if (!is_sequence_byte(next.byte)) {
    hold(next);
    return named(kBell);
  }
  return sequence_key(std::string{'O', static_cast<char>(next.byte)});
}

Key RedirectedKeys::next_key() {
  ByteRead read = streams_.read_input_byte();
  if (read.status == ReadStatus::kByte) return key_for_byte(read.byte, false);
  if (read.status == ReadStatus::kInterrupt) return named(kBreak);
  return named(kEndOfInput);
}

}  // namespace trivert
