#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "failures/warnings.h"
#include "input/record_source.h"
#include "input/vertex_text.h"

namespace trivert {

// A coordinate text read as the program's scanner reads it, however long:
// its value when the scanner reads it whole as a number (an empty text is
// no number), none otherwise. Plain decimals take read_plain_decimal's quick
// way to the scanner's value; any other text goes to the scanner, whose
// failures (6, 13) count as no number. Raises nothing.
std::optional<double> whole_number(std::string_view text);

// The checks of one vertex record on the command line, each record saying
// at most one thing, the first that applies: a comma that cuts its line
// (kCommaInLine), a tab in it (kTabInRecord), a coordinate that is missing or
// no number (kNotANumber), a fourth text that is a number (kExtraNumber; a
// word after the coordinates is a label and passes). Keeps nothing from
// record to record but the last Z. Raises std::bad_alloc from the sink and,
// with `whole_numbers` (the formats that write values, the modes that
// compute with them), 13 or 6 for a coordinate text that is no number as
// read_coordinate_number reads it, once the record's comma or tab is said;
// a missing coordinate is 0 and a warning either way.
class VertexChecks {
 public:
  explicit VertexChecks(WarningSink& sink, bool whole_numbers = false)
      : sink_(sink), whole_numbers_(whole_numbers) {}

  // Everything but the coordinates themselves, for a mode that reads them
  // its own way (read_whole_number); with `whole_numbers`, a coordinate with
  // a tab, CR or LF in it raises 13 as no such reading does. Gives true when
  // it warned.
  bool check_texts(const RecordSource& reader, const VertexRecordTexts& texts);

  // All of it, on the texts of the record the reader read last as
  // vertex_record_texts cut it; gives the values of X, Y and Z, a text that
  // is no number counting as 0. A Z text equal to the last one is not read
  // again: an outline mostly lies in one plane.
  const std::array<double, 3>& check(const RecordSource& reader, const VertexRecordTexts& texts);
  // check in its two halves, for a mode that wants the values before the
  // record is judged: read gives them (plain decimals only; the others are
  // read when judged), judge says what the record says and completes them.
  const std::array<double, 3>& read(const VertexRecordTexts& texts);
  const std::array<double, 3>& judge(const RecordSource& reader, const VertexRecordTexts& texts);
  // Whether the Z text of the record read last is a plain decimal, whose
  // value read already gave.
  bool plain_z() const { return plain_[2]; }
  // The same on a record not cut yet.
  const std::array<double, 3>& check(const RecordSource& reader, std::string_view record);
  // Whether all three texts of the record checked last were numbers.
  bool numbers() const { return numbers_; }

  WarningSink& sink() const { return sink_; }

 private:
  // Which of the three coordinate texts were read as plain decimals, which
  // hold no tab.
  using PlainTexts = std::array<bool, 3>;
  static void require_numbers(const VertexRecordTexts& texts, const PlainTexts& known);

  bool check_line(const RecordSource& reader, const VertexRecordTexts& texts);
  void say_faults(const RecordSource& reader, const VertexRecordTexts& texts);
  bool check_fourth(const RecordSource& reader, std::string_view fourth);

  // Z into values_[2] when it is a plain decimal, by the last one when it
  // is the same text.
  void read_z(const RecordToken& token);

  WarningSink& sink_;
  bool whole_numbers_;
  std::array<double, 3> values_{};
  PlainTexts plain_{};
  bool numbers_ = false;
  // The last Z text when it was a plain decimal of at most eight bytes (by
  // its head word and size; a size no text has for none), and its value.
  std::uint64_t last_z_head_ = 0;
  std::size_t last_z_size_ = SIZE_MAX;
  double last_z_value_ = 0;
};

}  // namespace trivert
