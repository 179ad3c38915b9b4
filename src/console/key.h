#pragma once

namespace trivert {

// The keys of the line editor, after decoding. Ctrl-letter forms arrive as
// the same names as their keys (Ctrl-H is kBackspace, Ctrl-K is kHome, ...).
enum class KeyName {
  kCharacter,  // `character` is taken into the answer line
  kEnter,
  kLineFeed,  // Ctrl-J typed: only switches insert mode off
  kBackspace,
  kDelete,
  kEscape,   // Esc, Ctrl-U
  kCtrlEnd,  // Ctrl-End, Ctrl-E
  kLeft,
  kRight,
  kHome,
  kEnd,
  kWordLeft,   // Ctrl-Left, Ctrl-B
  kWordRight,  // Ctrl-Right, Ctrl-F
  kTab,
  kInsert,
  kBreak,       // Ctrl-C, or the break signal while a question waits
  kBell,        // Up, Down, Ctrl-Home, Ctrl-G, Ctrl-L, Alt with a letter
  kIgnored,     // function keys, Page Up/Down, Ctrl-T, unknown sequences, a
                // line feed from redirected input
  kEndOfInput,  // redirected standard input has no more characters
};

struct Key {
  KeyName name = KeyName::kIgnored;
  unsigned char character = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

// Where the editor's keys come from: the terminal's keyboard (escape
// sequences decoded) or redirected standard input (one byte, one key).
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next key.
  virtual Key next_key() = 0;
};

}  // namespace trivert
