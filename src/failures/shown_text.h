#pragma once

#include <string>
#include <string_view>

namespace trivert {

// Text from outside the program (a file name, an argument, bytes read from a
// file) made safe to show in a message on a terminal: every control byte
// (below 32, and 127) becomes a visible escape, \e for ESC, \a \b \t \n \v
// \f \r for their bytes and \xHH for the rest, so that no outside text can
// move the cursor, retitle the terminal or forge a second message line.
// Every other byte is kept: printable ASCII, and the bytes from 128 up that
// make up the names of other alphabets. Raises nothing but std::bad_alloc.
std::string shown_text(std::string_view outside);

// The same between single quotes, as a message quotes an argument or a text
// it found: 'text'.
std::string quoted_text(std::string_view outside);

}  // namespace trivert
