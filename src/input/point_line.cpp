#include "input/point_line.h"

#include "failures/run_failure.h"
#include "numbers/number_scan.h"

namespace trivert {
namespace {

constexpr std::size_t kMostTexts = 4;
// A plain decimal this short holds too few digits to overflow, so its
// spelling alone says that the scanner reads it whole.
constexpr std::size_t kShortPlain = 18;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_separator(char c) { return c == ',' || c == ';'; }
bool ends_text(char c) { return is_blank(c) || is_separator(c); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, then digits with at most one point among them, and a
// digit somewhere.
bool is_short_plain(std::string_view text) {
  if (text.size() > kShortPlain) return false;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  bool digit = false;
  bool point = false;
  for (; at < text.size(); ++at) {
    if (is_digit(text[at])) {
      digit = true;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

struct Text {
  std::string_view text;
  std::size_t at = 0;  // from 0
};

// The texts of a line, cut at blanks, tabs, commas and semicolons; at most
// kMostTexts are kept, all are counted. The first empty field, if any.
struct Cut {
  std::array<Text, kMostTexts> texts;
  std::size_t count = 0;
  std::size_t empty_field = SIZE_MAX;
  bool semicolon_or_tab = false;
};

Cut cut_line(std::string_view line) {
  Cut cut;
  // A comma or semicolon wants a text before it: at the start, and after
  // another one, there is none. Empty fields at the end of a line, as
  // spreadsheets write them for empty columns, are no fault.
  bool wants_text = true;
  std::size_t empty = SIZE_MAX;
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (is_blank(c)) {
      cut.semicolon_or_tab |= c == '\t';
      ++at;
      continue;
    }
    if (is_separator(c)) {
      cut.semicolon_or_tab |= c == ';';
      if (wants_text && empty == SIZE_MAX) empty = at;
      wants_text = true;
      ++at;
      continue;
    }
    const std::size_t start = at;
    if (cut.empty_field == SIZE_MAX) cut.empty_field = empty;
    while (at < line.size() && !ends_text(line[at])) ++at;
    if (cut.count < kMostTexts) cut.texts[cut.count] = {line.substr(start, at - start), start};
    ++cut.count;
    wants_text = false;
  }
  return cut;
}

// A comma with a digit on both sides, in a line that separates with
// semicolons or tabs or that would hold more than three numbers: "6,25;3,5".
// Gives the column of the number it stands in and that number's text.
bool find_decimal_comma(std::string_view line, const Cut& cut, PointLine& read) {
  if (!cut.semicolon_or_tab && cut.count <= 3) return false;
  for (std::size_t at = 1; at + 1 < line.size(); ++at) {
    if (line[at] != ',' || !is_digit(line[at - 1]) || !is_digit(line[at + 1])) continue;
    std::size_t start = at;
    while (start > 0 && !ends_text(line[start - 1])) --start;
    std::size_t end = at + 1;
    while (end < line.size() && !ends_text(line[end])) ++end;
    read.fault = PointFault::kDecimalComma;
    read.column = start + 1;
    read.text = line.substr(start, end - start);
    return true;
  }
  return false;
}

void fault(PointLine& read, PointFault what, const Text& text) {
  read.kind = PointLine::Kind::kFault;
  read.fault = what;
  read.column = text.at + 1;
  read.text = text.text;
}

bool starts_comment(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && is_blank(line[at])) ++at;
  return at < line.size() && line[at] == '#';
}

}  // namespace

bool is_point_number(std::string_view text) {
  if (text.empty()) return false;
  if (is_short_plain(text)) return true;
  try {
    read_whole_number(text);
    return true;
  } catch (const RunFailure&) {
    return false;
  }
}

PointLine read_point_line(std::string_view line) {
  PointLine read;
  if (starts_comment(line)) return read;
  const Cut cut = cut_line(line);
  if (cut.count == 0) return read;
  // Every text is judged, so that a heading is known by holding no number.
  const std::size_t kept = cut.count < kMostTexts ? cut.count : kMostTexts;
  std::size_t first_word = kMostTexts;
  for (std::size_t i = 0; i < kept; ++i) {
    if (is_point_number(cut.texts[i].text)) {
      read.holds_number = true;
    } else if (first_word == kMostTexts) {
      first_word = i;
    }
  }
  if (find_decimal_comma(line, cut, read)) {
    read.kind = PointLine::Kind::kFault;
    return read;
  }
  if (cut.empty_field != SIZE_MAX) {
    fault(read, PointFault::kEmptyField, {{}, cut.empty_field});
  } else if (first_word != kMostTexts) {
    fault(read, PointFault::kNotANumber, cut.texts[first_word]);
  } else if (cut.count == 1) {
    fault(read, PointFault::kOneNumber, cut.texts[0]);
  } else if (cut.count > 3) {
    fault(read, PointFault::kFourthNumber, cut.texts[3]);
  } else {
    read.kind = PointLine::Kind::kPoint;
    read.count = cut.count;
    for (std::size_t i = 0; i < cut.count; ++i) read.numbers[i] = cut.texts[i].text;
  }
  return read;
}

}  // namespace trivert
