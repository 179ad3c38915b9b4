#pragma once

#include <string>
#include <string_view>

namespace trivert {

// Text from outside the program (a file name, an argument, bytes read from a
// file) made safe to show in a message on a terminal: every control byte
// (below 32, and 127) becomes a visible escape, \e for ESC, \a \b \t \n \v
// \f \r for their bytes and \xHH for the rest, so that no outside text can
// move the cursor, retitle the terminal or forge a second message line. The
// C1 controls, which some terminals obey as ESC sequences, are escaped as
// \xHH too: a byte from 0x80 to 0x9F that is no part of a UTF-8 character,
// and the two bytes of their UTF-8 forms (U+0080 to U+009F, C2 80 to C2
// 9F). Every other byte is kept: printable ASCII, the UTF-8 characters of
// other alphabets whole, and the bytes from 0xA0 up of other code pages.
// Raises nothing but std::bad_alloc.
std::string shown_text(std::string_view outside);

// The same between single quotes, as a message quotes an argument or a text
// it found: 'text'.
std::string quoted_text(std::string_view outside);

}  // namespace trivert
