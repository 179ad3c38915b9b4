#include "triangles/vertex_checks.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "failures/run_failure.h"
#include "input/vertex_text.h"
#include "triangles/number_scan.h"

namespace trivert {
namespace {

constexpr std::array<char, 3> kLetters{'X', 'Y', 'Z'};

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

bool VertexChecks::check_line(const RecordReader& reader, std::string_view record) {
  if (reader.ends_at_comma() || reader.follows_comma()) {
    sink_.warn({WarningKind::kCommaInLine, reader.record_number(), {}});
    return true;
  }
  if (std::memchr(record.data(), '\t', record.size()) != nullptr) {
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
  return check_line(reader, record) || check_fourth(reader, vertex_record_texts(record)[3]);
}

std::optional<double> VertexChecks::coordinate(std::size_t axis, std::string_view text) {
  if (axis != 2) return whole_number(text);
  if (last_z_value_ && text == last_z_) return last_z_value_;
  last_z_value_ = whole_number(text);
  last_z_.assign(text);
  return last_z_value_;
}

const std::array<double, 3>& VertexChecks::check(const RecordReader& reader,
                                                 std::string_view record) {
  const std::array<std::string_view, 4> texts = vertex_record_texts(record);
  bool said = check_line(reader, record);
  numbers_ = true;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> value = coordinate(i, texts[i]);
    values_[i] = value.value_or(0.0);
    if (!value) numbers_ = false;
    if (value || said) continue;
    std::string detail(1, kLetters[i]);
    if (!texts[i].empty()) detail.append(" ").append(texts[i]);
    sink_.warn({WarningKind::kNotANumber, reader.record_number(), std::move(detail)});
    said = true;
  }
  if (!said) check_fourth(reader, texts[3]);
  return values_;
}

}  // namespace trivert
