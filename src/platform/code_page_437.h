#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trivert {

// The program's 8-bit characters are code page 437. These turn them into
// Unicode (UTF-16) and back, for a system whose names and keys are Unicode,
// and into UTF-8.
// Bytes 0 to 127 are ASCII, control codes included; 128 to 255 the accented
// letters, box drawing, Greek and mathematical signs of the code page. Raises
// nothing.

// The UTF-16 code unit of a byte (every byte has one).
char16_t unicode_of_code_page_437(unsigned char byte);
// The byte of a character, or nothing when the code page lacks it.
std::optional<unsigned char> code_page_437_of(char16_t unit);

// A whole text each way; a text with a character the code page lacks has no
// code page 437 form.
std::u16string unicode_from_code_page_437(std::string_view bytes);
std::optional<std::string> code_page_437_from_unicode(std::u16string_view text);

// The text in UTF-8, for a system whose names are UTF-8 bytes (every byte
// has a form: one to three bytes).
std::string utf8_from_code_page_437(std::string_view bytes);

}  // namespace trivert
