#pragma once

#include <string_view>

namespace trivert {

// How each byte of a screen cell looks on the terminal: its code page 437
// picture written as UTF-8, one terminal column each. Bytes 32 to 126 are
// themselves; every other byte becomes a printable glyph, so that no byte of
// a user's answer or of a file can reach the terminal as a control sequence.
// Byte 0 is drawn as a plain blank and byte 255 as a no-break space, both of
// which look empty, as they did on the PC screen.
std::string_view glyph_for_byte(unsigned char byte);

}  // namespace trivert
