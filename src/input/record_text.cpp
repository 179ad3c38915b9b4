#include "input/record_text.h"

#include <algorithm>
#include <array>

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

// Bytes that need a decision of their own while collecting an unquoted record.
constexpr std::array<bool, 256> kStops = [] {
  std::array<bool, 256> stops{};
  for (unsigned char c : {',', '\r', '\n', '\0', '\x1a'}) stops[c] = true;
  return stops;
}();

// Appends the ordinary bytes the source holds in its buffer up to the next
// byte that needs a decision, in one step rather than byte by byte.
void append_plain_run(CharacterSource& source, std::string& raw) {
  std::string_view run = source.buffered();
  std::size_t plain = 0;
  std::size_t room = std::min(run.size(), kRawTextLimit - raw.size());
  while (plain < room && !kStops[static_cast<unsigned char>(run[plain])]) ++plain;
  raw.append(run.data(), plain);
  source.skip(plain);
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
    append_plain_run(source, raw);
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
  // Plain loops: the character-set searches of the library cost more than
  // the whole record is long.
  std::size_t start = 0;
  while (start < raw.size() &&
         (raw[start] == kBlank || raw[start] == '\t' || raw[start] == kLineFeed)) {
    ++start;
  }
  if (start < raw.size() && raw[start] == kQuote) {
    std::string_view quoted = raw.substr(start + 1);
    record.assign(quoted.substr(0, quoted.find(static_cast<char>(kQuote))));
    return;
  }
  std::size_t end = raw.size();
  while (end > start && raw[end - 1] == kBlank) --end;
  record.assign(raw.data() + start, end - start);
}

}  // namespace trivert
