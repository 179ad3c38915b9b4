#pragma once

#include <string>

#include "platform/terminal.h"

namespace trivert {

// One key as the terminal sent it.
struct KeyBytes {
  // kByte: `bytes` holds one whole key; kInterrupt: the break signal came
  // while waiting (a sequence begun before it is dropped); kClosed: no key
  // will ever come. A pause within a key never ends a read.
  ReadStatus status = ReadStatus::kClosed;
  // One byte, or an ESC and what followed it: "\x1b[" with its parameters and
  // final byte, "\x1bO" with one more byte, or "\x1b" with one letter (Alt).
  std::string bytes;
  // False for a sequence cut off by a pause or by a byte that cannot belong
  // to it (that byte is kept as the start of the next key), and for one
  // longer than 32 bytes, of which only the first 32 are kept.
  bool complete = true;
};

// Splits the keyboard's bytes into keys, so that whoever reads a key takes
// all of it and leaves nothing of it for the next reader: a printable or
// control byte; a lone ESC, when nothing follows within 50 ms; an escape
// sequence, known to anyone or not. It knows no key's meaning. Reads through
// the Terminal it is given (not owned); raises no failures.
class KeyReader {
 public:
  explicit KeyReader(Terminal& terminal) : terminal_(terminal) {}

  // Waits without limit for the next key.
  KeyBytes next_key();

 private:
  ByteRead first_byte();
  KeyBytes after_escape();
  enum class SequenceEnd { kAtFinalByte, kAfterOneByte };
  KeyBytes sequence(KeyBytes key, SequenceEnd end);
  void hold(ByteRead read);

  Terminal& terminal_;
  // A byte that ended a sequence without belonging to it: the next key's first.
  ByteRead held_{ReadStatus::kClosed, 0};
  bool holding_ = false;
};

}  // namespace trivert
