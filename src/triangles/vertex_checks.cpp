#include "triangles/vertex_checks.h"

#include <cstring>
#include <string>

#include "failures/run_failure.h"
#include "numbers/number_scan.h"
#include "numbers/plain_decimal.h"
#include "numbers/text_word.h"

namespace trivert {
namespace {

constexpr std::array<char, 3> kLetters{'X', 'Y', 'Z'};

bool has_tab(std::string_view text) {
  return !text.empty() && std::memchr(text.data(), '\t', text.size()) != nullptr;
}

}  // namespace

std::optional<double> whole_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  try {
    return read_whole_number(text);
  } catch (const RunFailure&) {
    // Too large, no number, or a type mark the value does not fit.
    return std::nullopt;
  }
}

// Blanks alone stand between the texts of a record, so a tab lies in one of
// the coordinate texts or from the fourth text on. A plain decimal holds
// none, so only the other texts are searched.
bool VertexChecks::check_line(const RecordSource& reader, const VertexRecordTexts& texts) {
  if (reader.ends_at_comma() || reader.follows_comma()) {
    sink_.warn({WarningKind::kCommaInLine, reader.record_place(), {}});
    return true;
  }
  bool tab = has_tab(texts.rest);
  for (std::size_t i = 0; i < plain_.size(); ++i) {
    tab = tab || (!plain_[i] && has_tab(texts.tokens[i].text));
  }
  if (tab) {
    sink_.warn({WarningKind::kTabInRecord, reader.record_place(), {}});
    return true;
  }
  return false;
}

bool VertexChecks::check_fourth(const RecordSource& reader, std::string_view fourth) {
  if (fourth.empty() || !whole_number(fourth)) return false;
  sink_.warn({WarningKind::kExtraNumber, reader.record_place(), std::string(fourth)});
  return true;
}

bool VertexChecks::check_texts(const RecordSource& reader, const VertexRecordTexts& texts) {
  plain_ = {};
  const bool said = check_line(reader, texts) || check_fourth(reader, texts.tokens[3].text);
  if (!whole_numbers_) return said;
  // The mode reads the values itself; only what it would pass over is left.
  for (std::size_t i = 0; i < plain_.size(); ++i) {
    const std::string_view text = texts.tokens[i].text;
    if (text.find_first_of("\t\r\n") != std::string_view::npos) read_coordinate_number(text);
  }
  return said;
}

void VertexChecks::read_z(const RecordToken& token) {
  const std::size_t size = token.text.size();
  if (size == last_z_size_ && token.head == last_z_head_) {
    values_[2] = last_z_value_;
    plain_[2] = true;
    return;
  }
  plain_[2] = read_plain_decimal(token.text, token.head, values_[2]);
  if (plain_[2] && size <= kTextWordSize) {
    last_z_head_ = token.head;
    last_z_size_ = size;
    last_z_value_ = values_[2];
  }
}

const std::array<double, 3>& VertexChecks::read(const VertexRecordTexts& texts) {
  plain_[0] = read_plain_decimal(texts.tokens[0].text, texts.tokens[0].head, values_[0]);
  plain_[1] = read_plain_decimal(texts.tokens[1].text, texts.tokens[1].head, values_[1]);
  read_z(texts.tokens[2]);
  return values_;
}

const std::array<double, 3>& VertexChecks::judge(const RecordSource& reader,
                                                 const VertexRecordTexts& texts) {
  // Nearly every record: three plain decimals and nothing after them, so no
  // tab, no fourth text and nothing that is no number; only a comma is left
  // to ask about.
  numbers_ = plain_[0] && plain_[1] && plain_[2];
  if (numbers_ && texts.rest.empty() && !reader.ends_at_comma() && !reader.follows_comma()) {
    return values_;
  }
  say_faults(reader, texts);
  return values_;
}

const std::array<double, 3>& VertexChecks::check(const RecordSource& reader,
                                                 const VertexRecordTexts& texts) {
  read(texts);
  return judge(reader, texts);
}

// The scanner reads what is not a plain decimal, and the record says its
// first fault.
void VertexChecks::say_faults(const RecordSource& reader, const VertexRecordTexts& texts) {
  std::array<bool, 3> number{true, true, true};
  for (std::size_t i = 0; i < number.size(); ++i) {
    if (plain_[i]) continue;
    const std::optional<double> value = whole_number(texts.tokens[i].text);
    values_[i] = value.value_or(0.0);
    number[i] = value.has_value();
  }
  numbers_ = number[0] && number[1] && number[2];
  bool said = check_line(reader, texts);
  // A format that writes values takes no text that is no number: the
  // failure says so, not a warning that it goes in as it stands.
  if (whole_numbers_) require_numbers(texts, plain_);
  for (std::size_t i = 0; i < number.size() && !said; ++i) {
    if (number[i]) continue;
    const std::string_view text = texts.tokens[i].text;
    std::string detail(1, kLetters[i]);
    if (!text.empty()) detail.append(" ").append(text);
    sink_.warn({WarningKind::kNotANumber, reader.record_place(), std::move(detail)});
    said = true;
  }
  if (!said) check_fourth(reader, texts.tokens[3].text);
}

// The failure of the first text that is no coordinate number; `known` are
// those known to be plain decimals, which are.
void VertexChecks::require_numbers(const VertexRecordTexts& texts, const PlainTexts& known) {
  for (std::size_t i = 0; i < known.size(); ++i) {
    if (!known[i] && !texts.tokens[i].text.empty()) read_coordinate_number(texts.tokens[i].text);
  }
}

const std::array<double, 3>& VertexChecks::check(const RecordSource& reader,
                                                 std::string_view record) {
  return check(reader, vertex_record_texts(record));
}

}  // namespace trivert
