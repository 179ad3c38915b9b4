#include "platform/key_reader.h"

#include <cstddef>

namespace trivert {
namespace {

constexpr unsigned char kEsc = 27;
// The bytes of one key's sequence arrive together; a longer gap means the
// user pressed Esc alone, or the sequence was cut off.
constexpr int kSequenceWaitMs = 50;
// The longest key the program knows is six bytes ("ESC [ 1 ; 5 D"); room
// for more keeps an unknown key's start for whoever looks at it.
constexpr std::size_t kLongestKeptSequence = 32;

bool is_letter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool is_sequence_byte(unsigned char byte) { return byte >= 0x20 && byte <= 0x7E; }

// A control sequence ends with a byte from '@' to '~'.
bool is_final_byte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

KeyBytes interrupted() { return KeyBytes{ReadStatus::kInterrupt, {}, true}; }

KeyBytes cut_off(KeyBytes key) {
  key.complete = false;
  return key;
}

}  // namespace

KeyBytes KeyReader::next_key() {
  ByteRead read = first_byte();
  if (read.status != ReadStatus::kByte) return KeyBytes{read.status, {}, true};
  if (read.byte != kEsc) return KeyBytes{ReadStatus::kByte, std::string(1, char(read.byte)), true};
  return after_escape();
}

ByteRead KeyReader::first_byte() {
  if (holding_) {
    holding_ = false;
    return held_;
  }
  ByteRead read = terminal_.read_byte(-1);
  while (read.status == ReadStatus::kTimeout) read = terminal_.read_byte(-1);
  return read;
}

void KeyReader::hold(ByteRead read) {
  held_ = read;
  holding_ = true;
}

KeyBytes KeyReader::after_escape() {
  KeyBytes key{ReadStatus::kByte, "\x1b", true};
  ByteRead next = terminal_.read_byte(kSequenceWaitMs);
  if (next.status == ReadStatus::kInterrupt) return interrupted();
  if (next.status != ReadStatus::kByte) return key;
  key.bytes += static_cast<char>(next.byte);
  if (next.byte == '[') return sequence(key, SequenceEnd::kAtFinalByte);
  if (next.byte == 'O') return sequence(key, SequenceEnd::kAfterOneByte);
  if (is_letter(next.byte)) return key;  // Alt with a letter
  // Esc pressed just before another key: both count.
  key.bytes.pop_back();
  hold(next);
  return key;
}

// The bytes after "ESC [" up to the final byte, or the one byte after "ESC O".
// A terminal that never sends the final byte still makes one key, of no
// more than kLongestKeptSequence bytes: the rest is read and dropped.
KeyBytes KeyReader::sequence(KeyBytes key, SequenceEnd end) {
  bool overlong = false;
  for (;;) {
    ByteRead next = terminal_.read_byte(kSequenceWaitMs);
    if (next.status == ReadStatus::kInterrupt) return interrupted();
    if (next.status != ReadStatus::kByte) return cut_off(key);
    if (!is_sequence_byte(next.byte)) {
      hold(next);
      return cut_off(key);
    }
    if (key.bytes.size() < kLongestKeptSequence) {
      key.bytes += static_cast<char>(next.byte);
    } else {
      overlong = true;
    }
    if (end == SequenceEnd::kAfterOneByte || is_final_byte(next.byte)) {
      return overlong ? cut_off(key) : key;
    }
  }
}

}  // namespace trivert
