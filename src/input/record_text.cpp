#include "input/record_text.h"

#include <algorithm>
#include <cstring>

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

// Bytes that need a decision of their own while collecting an unquoted
// record, besides NUL: a C string of them.
constexpr const char* kStops = ",\r\n\x1a";

// Appends the ordinary bytes the source holds in its buffer up to the next
// byte that needs a decision, in one step rather than byte by byte. The NUL
// behind the buffered bytes stops strcspn as a NUL among them does.
void append_plain_run(CharacterSource& source, std::string& raw) {
  std::string_view run = source.buffered();
  if (run.empty()) return;
  std::size_t plain = std::min(std::strcspn(run.data(), kStops), kRawTextLimit - raw.size());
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

// The record of an unquoted raw text with nothing to pass over at its start:
// the text without its trailing blanks.
void assign_unquoted(std::string_view raw, std::string& record) {
  std::size_t end = raw.size();
  while (end > 0 && raw[end - 1] == kBlank) --end;
  record.assign(raw.data(), end);
}

// How many bytes of the buffered run a record ending at `stop` takes with its
// end, or 0 when its end cannot be settled from the buffer alone.
std::size_t taken_with_end(std::string_view run, std::size_t stop) {
  if (stop == run.size()) return 0;
  if (run[stop] == kComma) return stop + 1;
  if (run[stop] != kCarriageReturn || stop + 1 == run.size()) return 0;
  return run[stop + 1] == kLineFeed ? stop + 2 : stop + 1;
}

}  // namespace

bool take_buffered_record(CharacterSource& source, std::string& record) {
  if (source.is_keyboard()) return false;
  std::string_view run = source.buffered();
  std::size_t start = 0;
  while (start < run.size() && run[start] == kBlank) ++start;
  if (start == run.size() || run[start] == kQuote) return false;
  std::size_t stop = start + std::strcspn(run.data() + start, kStops);
  std::size_t taken = taken_with_end(run, stop);
  if (taken == 0) return false;
  // Blanks, line feeds and quotes are ruled out at the start; only a tab
  // leaves something for the full extraction to pass over.
  std::string_view raw = run.substr(start, stop - start);
  if (raw.starts_with('\t')) {
    extract_record(raw, record);
  } else {
    assign_unquoted(raw, record);
  }
  source.skip(taken);
  return true;
}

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
  assign_unquoted(raw.substr(start), record);
}

}  // namespace trivert
