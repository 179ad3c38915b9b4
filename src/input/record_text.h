#pragma once

#include <cstddef>
#include <optional>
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

// What collecting met besides the text: a comma that ended the record (and
// so begins the next), and a line feed dropped inside an unquoted record,
// which under the carriage return convention ends nothing, so that the
// lines around it run together.
struct RecordMarks {
  bool ended_at_comma = false;
  bool lone_line_feed = false;
};

// Collects the raw text of the next record and gives it: as it stands in the
// source's buffer when it lies there whole, as nearly every record does, so
// that nothing is copied; otherwise gathered in `storage` (its storage
// reused). The text is valid until the source or `storage` is next used.
// Gives none when only blanks are left (the end of the input). Raises 5
// "Illegal function call" when the raw text would pass kRawTextLimit; the
// bytes taken up to then stay taken. `marks` is set anew for the record.
std::optional<std::string_view> collect_raw_text(CharacterSource& source, std::string& storage,
                                                 RecordMarks& marks);

// Replaces `record` with the record the raw text holds: leading blanks, tabs
// and line feeds passed over; after a double quote the text up to the next
// one; otherwise the rest without trailing blanks. Raises nothing.
void extract_record(std::string_view raw, std::string& record);

// Both halves: collects the next raw text, using `storage` as
// collect_raw_text does, and extracts its record into `record`; false at the
// end of the input. Raises what collect_raw_text raises; `record` is left as
// it was then and at the end.
bool read_record_text(CharacterSource& source, std::string& storage, std::string& record,
                      RecordMarks& marks);

}  // namespace trivert
