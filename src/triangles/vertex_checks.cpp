#include "triangles/vertex_checks.h"

#include <cstring>
#include <string>

#include "failures/run_failure.h"
#include "input/text_word.h"
#include "triangles/number_scan.h"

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
bool VertexChecks::check_line(const RecordReader& reader, const VertexRecordTexts& texts,
                              PlainTexts plain) {
  if (reader.ends_at_comma() || reader.follows_comma()) {
    sink_.warn({WarningKind::kCommaInLine, reader.record_number(), {}});
    return true;
  }
  bool tab = has_tab(texts.rest);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    tab = tab || (!plain[i] && has_tab(texts.tokens[i].text));
  }
  if (tab) {
    sink_.warn({WarningKind::kTabInRecord, reader.record_number(), {}});
    return true;
  }
  return false;
}

bool VertexChecks::check_fourth(const RecordReader& reader, std::string_view fourth) {
  if (fourth.empty() || !whole_number(fourth)) return false;
  sink_.warn({WarningKind::kExtraNumber, reader.record_number(), std::string(fourth)});
  return true;
}

bool VertexChecks::check_texts(const RecordReader& reader, std::string_view record) {
  const VertexRecordTexts texts = vertex_record_texts(record);
  return check_line(reader, texts, {}) || check_fourth(reader, texts.tokens[3].text);
}

std::optional<double> VertexChecks::coordinate(const RecordToken& token, bool& plain) {
  const std::optional<double> value = read_plain_decimal(token.text, token.head);
  plain = value.has_value();
  return plain ? value : whole_number(token.text);
}

std::optional<double> VertexChecks::z_coordinate(const RecordToken& token, bool& plain) {
  const std::size_t size = token.text.size();
  if (size == last_z_size_ && token.head == last_z_head_) {
    plain = true;
    return last_z_value_;
  }
  const std::optional<double> value = coordinate(token, plain);
  if (plain && size <= kTextWordSize) {
    last_z_head_ = token.head;
    last_z_size_ = size;
    last_z_value_ = *value;
  }
  return value;
}

const std::array<double, 3>& VertexChecks::check(const RecordReader& reader,
                                                 const VertexRecordTexts& texts) {
  PlainTexts plain{};
  const std::array<std::optional<double>, 3> values{coordinate(texts.tokens[0], plain[0]),
                                                    coordinate(texts.tokens[1], plain[1]),
                                                    z_coordinate(texts.tokens[2], plain[2])};
  for (std::size_t i = 0; i < values.size(); ++i) values_[i] = values[i].value_or(0.0);
  numbers_ = values[0] && values[1] && values[2];
  bool said = check_line(reader, texts, plain);
  for (std::size_t i = 0; i < values.size() && !said && !numbers_; ++i) {
    if (values[i]) continue;
    const std::string_view text = texts.tokens[i].text;
    std::string detail(1, kLetters[i]);
    if (!text.empty()) detail.append(" ").append(text);
    sink_.warn({WarningKind::kNotANumber, reader.record_number(), std::move(detail)});
    said = true;
  }
  if (!said) check_fourth(reader, texts.tokens[3].text);
  return values_;
}

const std::array<double, 3>& VertexChecks::check(const RecordReader& reader,
                                                 std::string_view record) {
  return check(reader, vertex_record_texts(record));
}

}  // namespace trivert
