#include "input/record_text.h"

#include "failures/run_failure.h"
#include "input/input_places.h"

namespace trivert {

namespace {

constexpr int kEnd = CharacterSource::kEnd;
constexpr int kNul = 0;
constexpr int kLineFeed = '\n';
constexpr int kCarriageReturn = '\r';
constexpr int kBlank = ' ';
constexpr int kQuote = '"';
constexpr int kComma = ',';

void append(std::string& raw, int c) {
  if (raw.size() == kRawTextLimit) {
    raise_failure(code::kIllegalFunctionCall, Area::kInput, InputPlace::kRawTextTooLong);
  }
  raw.push_back(static_cast<char>(c));
}

int take_past_blanks(CharacterSource& source) {
  int c = source.take();
  while (c == kBlank) c = source.take();
  return c;
}

// A line feed behind a carriage return belongs to the line end. The keyboard
// sends no line feed, and waiting for one would hold up the record.
void finish_line_end(CharacterSource& source) {
  if (source.is_keyboard()) return;
  int c = source.take();
  if (c != kLineFeed && c != kEnd) source.step_back();
}

// Line feeds, and one carriage return right behind them, are dropped without
// ending the record; gives the character after them.
int take_past_line_feeds(CharacterSource& source) {
  int c = source.take();
  while (c == kLineFeed) c = source.take();
  return c == kCarriageReturn ? source.take() : c;
}

void collect_quoted(CharacterSource& source, std::string& raw) {
  raw.push_back(static_cast<char>(kQuote));
  for (int c = source.take(); c != kQuote && c != kEnd; c = source.take()) {
    if (c != kNul) append(raw, c);
  }
  int after = take_past_blanks(source);
  if (after == kCarriageReturn) {
    finish_line_end(source);
  } else if (after != kComma && after != kEnd) {
    source.step_back();
  }
}

void collect_unquoted(CharacterSource& source, int c, std::string& raw) {
  for (;;) {
    if (c == kComma || c == kEnd) return;
    if (c == kCarriageReturn) return finish_line_end(source);
    if (c == kLineFeed) {
      c = take_past_line_feeds(source);
      continue;
    }
    if (c != kNul) append(raw, c);
    c = source.take();
  }
}

}  // namespace

void collect_raw_text(CharacterSource& source, std::string& raw) {
  raw.clear();
  int first = take_past_blanks(source);
  if (first == kEnd) {
    raise_failure(code::kInputPastEndOfFile, Area::kInput, InputPlace::kPastEnd);
  }
  if (first == kQuote) {
    collect_quoted(source, raw);
  } else {
    collect_unquoted(source, first, raw);
  }
}

void extract_record(std::string_view raw, std::string& record) {
  std::size_t start = raw.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) {
    record.clear();
  } else if (raw[start] == kQuote) {
    std::string_view quoted = raw.substr(start + 1);
    record.assign(quoted.substr(0, quoted.find(static_cast<char>(kQuote))));
  } else {
    record.assign(raw.substr(start, raw.find_last_not_of(' ') + 1 - start));
  }
}

}  // namespace trivert
