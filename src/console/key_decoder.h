#pragma once

#include "console/key.h"
#include "input/line_end_rule.h"
#include "platform/key_reader.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"

namespace trivert {

// Turns bytes into the line editor's keys.
//
// key_for_byte() decodes one byte on its own: the control characters have
// their editing meanings (Ctrl-M Enter, Ctrl-H Backspace, ...); printable
// bytes and the control characters without a meaning are characters. From
// the terminal, byte 127 is Backspace. From redirected input every byte but
// the editing control characters is a character, and a line feed is ignored
// so that a line ending in CR LF gives one Enter.
//
// TerminalKeys reads the keyboard's whole keys (KeyReader) through the
// Terminal it is given (not owned) and also decodes the escape sequences the
// terminal sends for the cursor and function keys. A lone ESC is the Esc key;
// a sequence it does not know, or one cut off, is one kIgnored; the break
// signal during a wait is kBreak. RedirectedKeys reads standard input (not
// owned) one byte, one key; when the stream's first line end is a line feed
// (LineEndRule), a line feed that follows no carriage return is Enter. Neither raises failures: a
// closed source is kEndOfInput, and the caller decides what that means.
Key key_for_byte(unsigned char byte, bool from_terminal);

class TerminalKeys : public KeySource {
 public:
  explicit TerminalKeys(Terminal& terminal) : reader_(terminal) {}
  Key next_key() override;

 private:
  KeyReader reader_;
};

class RedirectedKeys : public KeySource {
 public:
  explicit RedirectedKeys(StandardStreams& streams) : streams_(streams) {}
  Key next_key() override;

 private:
  StandardStreams& streams_;
  LineEndRule line_ends_;
};

}  // namespace trivert
