#include "console/key_decoder.h"

#include <array>
#include <string_view>

namespace trivert {
namespace {

constexpr unsigned char kEsc = 27;
constexpr unsigned char kDel = 127;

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

// A key that begins with ESC: the Esc key alone, a sequence, or Alt with a
// letter. A cut-off "ESC O" is Alt-O; any other cut-off sequence is dropped.
Key escape_key(const KeyBytes& key) {
  if (key.bytes.size() == 1) return named(kEscape);
  const std::string_view rest = std::string_view(key.bytes).substr(1);
  const bool introduced = rest[0] == '[' || rest[0] == 'O';
  if (!introduced) return named(kBell);  // Alt with a letter
  if (!key.complete) return named(rest[0] == 'O' ? kBell : kIgnored);
  return sequence_key(rest);
}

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
  const KeyBytes key = reader_.next_key();
  if (key.status == ReadStatus::kInterrupt) return named(kBreak);
  if (key.status != ReadStatus::kByte) return named(kEndOfInput);
  const auto first = static_cast<unsigned char>(key.bytes[0]);
  if (first != kEsc) return key_for_byte(first, true);
  return escape_key(key);
}

Key RedirectedKeys::next_key() {
  ByteRead read = streams_.read_input_byte();
  if (read.status == ReadStatus::kByte) {
    if (line_ends_.ends_line_alone(read.byte)) return named(kEnter);
    return key_for_byte(read.byte, false);
  }
  if (read.status == ReadStatus::kInterrupt) return named(kBreak);
  return named(kEndOfInput);
}

}  // namespace trivert
