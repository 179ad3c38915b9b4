#include "input/point_line.h"

#include <bit>
#include <cstdint>

#include "failures/run_failure.h"
#include "numbers/number_scan.h"
#include "numbers/plain_decimal.h"
#include "numbers/text_word.h"

namespace trivert {
namespace {

constexpr std::size_t kMostTexts = 4;
constexpr std::size_t kNone = SIZE_MAX;

// What a byte is to a line: part of a text (a digit or not), a separator, or
// a line end. What ends a text is ordered last, so that one comparison tells
// it.
enum ByteClass : std::uint8_t {
  kOther,
  kDigit,
  kBlank,
  kTab,
  kComma,
  kSemicolon,
  kLineEnd,
};

constexpr std::array<std::uint8_t, 256> kClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (int c = '0'; c <= '9'; ++c) classes[static_cast<std::size_t>(c)] = kDigit;
  classes[' '] = kBlank;
  classes['\t'] = kTab;
  classes[','] = kComma;
  classes[';'] = kSemicolon;
  classes['\r'] = kLineEnd;
  classes['\n'] = kLineEnd;
  return classes;
}();

std::uint8_t class_of(char c) { return kClasses[static_cast<unsigned char>(c)]; }
bool is_digit(char c) { return class_of(c) == kDigit; }
bool ends_text(char c) { return class_of(c) >= kBlank; }

// The high bit of each byte of `word` that may end a text: a blank or any
// byte below it (a tab, a line end), a comma or a semicolon. Each byte is
// judged alone: a sum of two seven-bit values never carries out of its byte.
std::uint64_t stop_marks(std::uint64_t word) {
  constexpr std::uint64_t kLow = ~kByteHighBits;
  const auto below = [word](unsigned char c) {
    return ~(((word & kLow) + repeated_byte(0x80 - c)) | word) & kByteHighBits;
  };
  const auto equal = [word](unsigned char c) {
    const std::uint64_t off = word ^ repeated_byte(c);
    return ~(((off & kLow) + kLow) | off) & kByteHighBits;
  };
  return below(' ' + 1) | equal(',') | equal(';');
}

// The eight bytes from `at` as a word, those past the bytes zero.
std::uint64_t word_at(std::string_view bytes, std::size_t at) {
  return bytes.size() - at >= kTextWordSize ? text_word(bytes.data() + at)
                                            : head_word(bytes.substr(at));
}

// The size of the text at `at`, whose first eight bytes are `word`, found a
// word at a time: lengths fall at random, and a loop over the bytes would
// guess its end wrong for nearly every text. 0 when none of the 16 bytes
// from `at` ends it.
std::size_t text_size(std::string_view bytes, std::size_t at, std::uint64_t word) {
  std::uint64_t stops = stop_marks(word);
  std::size_t before = 0;
  if (stops == 0) {
    // Eight bytes of text stand at `at`.
    stops = stop_marks(word_at(bytes, at + kTextWordSize));
    before = kTextWordSize;
  }
  if (stops == 0) return 0;
  return before + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
}

// Whether a text, whose first eight bytes are `word`, is a plain decimal; a
// short one is told from the word alone.
inline bool is_plain(std::string_view text, std::uint64_t word) {
  plain_decimal::Digits digits;
  return text.size() <= kTextWordSize
             ? plain_decimal::read_word(word & low_bytes(text.size()), text.size(), digits)
             : read_plain_digits(text, digits);
}

bool is_read_whole(std::string_view text) {
  try {
    read_whole_number(text);
    return true;
  } catch (const RunFailure&) {
    return false;
  }
}

// Where a text stands in its line (from 0). Left unset until cut: a line
// sets as many as it holds.
struct Text {
  std::size_t at;
  std::size_t size;
};

// The texts of a line, cut at blanks, tabs, commas and semicolons: at most
// kMostTexts kept, all counted; where the first empty field and the first
// comma between two digits stand, if anywhere.
struct Cut {
  std::array<Text, kMostTexts> texts;
  std::size_t count = 0;
  std::size_t empty_field = kNone;
  std::size_t digit_comma = kNone;
  bool semicolon_or_tab = false;
  std::size_t end = 0;  // where the line ends: its first CR or LF, or the bytes' end
};

// Where the text that begins at `at` ends.
std::size_t cut_text(std::string_view line, std::size_t at) {
  while (at < line.size() && !ends_text(line[at])) ++at;
  return at;
}

// The line at the start of `line`, up to its first CR or LF. A comma or
// semicolon wants a text before it: at the start, and after another one,
// there is none. Empty fields at the end of a line, as spreadsheets write
// them for empty columns, are no fault.
Cut cut_line(std::string_view line) {
  Cut cut;
  bool wants_text = true;
  std::size_t empty = kNone;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::uint8_t c = class_of(line[at]);
    if (c < kBlank) {
      const std::size_t start = at;
      at = cut_text(line, at);
      if (cut.empty_field == kNone) cut.empty_field = empty;
      if (cut.count < kMostTexts) cut.texts[cut.count] = {start, at - start};
      ++cut.count;
      wants_text = false;
      continue;
    }
    if (c == kLineEnd) {
      cut.end = at;
      return cut;
    }
    cut.semicolon_or_tab |= c == kTab || c == kSemicolon;
    if (c >= kComma) {
      if (wants_text && empty == kNone) empty = at;
      wants_text = true;
      if (c == kComma && cut.digit_comma == kNone && at > 0 && at + 1 < line.size() &&
          is_digit(line[at - 1]) && is_digit(line[at + 1])) {
        cut.digit_comma = at;
      }
    }
    ++at;
  }
  cut.end = line.size();
  return cut;
}

// A comma between digits, in a line that separates with semicolons or tabs
// or that would hold more than three numbers: "6,25;3,5". The fault names
// the number it stands in.
bool find_decimal_comma(std::string_view line, const Cut& cut, PointLine& read) {
  if (cut.digit_comma == kNone || (!cut.semicolon_or_tab && cut.count <= 3)) return false;
  std::size_t start = cut.digit_comma;
  while (start > 0 && !ends_text(line[start - 1])) --start;
  const std::size_t end = cut_text(line, cut.digit_comma + 1);
  read.kind = PointLine::Kind::kFault;
  read.fault = PointFault::kDecimalComma;
  read.column = start + 1;
  read.text = line.substr(start, end - start);
  return true;
}

std::string_view text_of(std::string_view line, const Text& text) {
  return line.substr(text.at, text.size);
}

bool is_number(std::string_view line, const Text& text) {
  const std::string_view written = text_of(line, text);
  return is_plain(written, word_at(line, text.at)) || is_read_whole(written);
}

void fault(PointLine& read, PointFault what, std::size_t at, std::string_view text) {
  read.kind = PointLine::Kind::kFault;
  read.fault = what;
  read.column = at + 1;
  read.text = text;
}

void fault(PointLine& read, PointFault what, std::string_view line, const Text& text) {
  fault(read, what, text.at, text_of(line, text));
}

// Fills every field of `read` that tells what the line holds.
void judge_line(const Cut& cut, std::string_view line, PointLine& read) {
  read.kind = PointLine::Kind::kNothing;
  read.holds_number = false;
  if (cut.count == 0 || line[cut.texts[0].at] == '#') return;
  // Every text is judged, so that a heading is known by holding no number.
  const std::size_t kept = cut.count < kMostTexts ? cut.count : kMostTexts;
  std::size_t first_word = kMostTexts;
  for (std::size_t i = 0; i < kept; ++i) {
    if (is_number(line, cut.texts[i])) {
      read.holds_number = true;
    } else if (first_word == kMostTexts) {
      first_word = i;
    }
  }
  if (find_decimal_comma(line, cut, read)) return;
  if (cut.empty_field != kNone) {
    fault(read, PointFault::kEmptyField, cut.empty_field, {});
  } else if (first_word != kMostTexts) {
    fault(read, PointFault::kNotANumber, line, cut.texts[first_word]);
  } else if (cut.count == 1) {
    fault(read, PointFault::kOneNumber, line, cut.texts[0]);
  } else if (cut.count > 3) {
    fault(read, PointFault::kFourthNumber, line, cut.texts[3]);
  } else {
    read.kind = PointLine::Kind::kPoint;
    read.count = cut.count;
    for (std::size_t i = 0; i < cut.count; ++i) read.numbers[i] = text_of(line, cut.texts[i]);
  }
}

}  // namespace

bool is_point_number(std::string_view text) {
  return !text.empty() && (is_plain(text, head_word(text)) || is_read_whole(text));
}

PointLine read_point_line(std::string_view line) {
  PointLine read;
  judge_line(cut_line(line), line, read);
  return read;
}

std::size_t read_point_line_at(std::string_view bytes, PointLine& read) {
  const Cut cut = cut_line(bytes);
  judge_line(cut, bytes.substr(0, cut.end), read);
  return cut.end;
}

bool read_common_point_line(std::string_view bytes, PointLine& read, std::size_t& end) {
  char separator = 0;
  std::size_t at = 0;
  for (std::size_t count = 1; count <= 3; ++count) {
    const std::uint64_t word = word_at(bytes, at);
    const std::size_t size = text_size(bytes, at, word);
    if (size == 0 || at + size >= bytes.size() || !is_plain(bytes.substr(at, size), word)) {
      return false;
    }
    read.numbers[count - 1] = bytes.substr(at, size);
    at += size;
    const char next = bytes[at];
    if (class_of(next) == kLineEnd) {
      if (count == 1) return false;
      read.kind = PointLine::Kind::kPoint;
      read.count = count;
      read.holds_number = true;
      end = at;
      return true;
    }
    if (!ends_text(next) || (separator != 0 && next != separator)) return false;
    separator = next;
    ++at;
    if (at < bytes.size() && bytes[at] == ' ') ++at;
  }
  return false;
}

}  // namespace trivert
