#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "input/character_source.h"

namespace trivert {

// The two halves of reading one input record: collecting its raw text from
// the source, then extracting the record from that text. Collecting never
// looks more than one byte past the record and steps that byte back, so the
// next collection starts exactly where this one stopped.

// The most characters one raw text may hold.
inline constexpr std::size_t kRawTextLimit = 32766;

// Replaces `raw` with the raw text of the next record (its storage reused).
// Raises 62 "Input past end of file" when only blanks are left, and 5
// "Illegal function call" when the raw text would pass kRawTextLimit; the
// bytes taken up to then stay taken.
void collect_raw_text(CharacterSource& source, std::string& raw);

// The same record, and the same bytes taken, as collect_raw_text followed by
// extract_record give, when the record stands whole in the buffer of a disk
// file or device and ends there at a carriage return (with its line feed) or
// a comma: then nothing is collected byte by byte, and `record` is replaced.
// Gives false, having taken nothing, for every other record (quoted, running
// past the buffer, or meeting a NUL, line feed or Ctrl-Z). Raises nothing.
bool take_buffered_record(CharacterSource& source, std::string& record);

// Replaces `record` with the record the raw text holds: leading blanks, tabs
// and line feeds passed over; after a double quote the text up to the next
// one; otherwise the rest without trailing blanks. Raises nothing.
void extract_record(std::string_view raw, std::string& record);

}  // namespace trivert
