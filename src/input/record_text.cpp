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

void collect_quoted(CharacterSource& source, std::string& raw, RecordMarks& marks) {
  raw.push_back(static_cast<char>(kQuote));
  for (int c = source.take(); c != kQuote && c != kEnd; c = source.take()) {
    if (c != kNul) append(raw, c);
  }
  int after = take_past_blanks(source);
  marks.ended_at_comma = after == kComma;
  if (after == kCarriageReturn) {
    finish_line_end(source);
  } else if (after != kComma && after != kEnd) {
    source.step_back();
  }
}

// Bytes that need a decision of their own while collecting an unquoted
// record, besides NUL: a C string of them.
constexpr const char* kStops = ",\r\n";
static_assert(CharacterSource::kEndOfBuffered == '\0', "a C string scan stops at the mark");

// The raw text of an unquoted record while it is collected: what has been
// gathered in storage, then a run of bytes still standing in the source's
// buffer. The run moves into storage before the source could refill its
// buffer and before a dropped byte would break it, so a record that lies
// whole in the buffer is never copied.
class UnquotedText {
 public:
  explicit UnquotedText(std::string& storage) : storage_(storage) {}

  // Holds the byte just taken and the ordinary bytes buffered behind it, up
  // to the next byte that needs a decision, in one step rather than byte by
  // byte. CharacterSource::kEndOfBuffered, a NUL, stops strcspn at the end
  // of the buffered bytes; a NUL among them stops it too, and the loop then
  // takes that byte on its own.
  void hold_run(CharacterSource& source) {
    keep();
    if (storage_.size() == kRawTextLimit) {
      raise_failure(code::kIllegalFunctionCall, Area::kInput, InputPlace::kRawTextTooLong);
    }
    const char* const first = source.last_taken();
    const std::size_t room = kRawTextLimit - storage_.size() - 1;
    const std::size_t ordinary = std::min(std::strcspn(source.buffered().data(), kStops), room);
    source.skip(ordinary);
    held_ = {first, ordinary + 1};
  }

  // Moves the held run into storage.
  void keep() {
    if (held_.empty()) return;
    storage_.append(held_);
    held_ = {};
  }

  // Keeps the held run when the source must refill its buffer for the next
  // byte, which would overwrite the run.
  void keep_before_refill(const CharacterSource& source) {
    if (source.buffered().empty()) keep();
  }

  std::string_view text() {
    if (storage_.empty()) return held_;
    keep();
    return storage_;
  }

 private:
  std::string& storage_;
  std::string_view held_;
};

std::string_view collect_unquoted(CharacterSource& source, int c, std::string& storage,
                                  RecordMarks& marks) {
  UnquotedText raw(storage);
  for (;;) {
    if (c == kComma) {
      marks.ended_at_comma = true;
      break;
    }
    if (c == kEnd) break;
    if (c == kCarriageReturn) {
      raw.keep_before_refill(source);
      finish_line_end(source);
      break;
    }
    if (c == kLineFeed) {
      marks.lone_line_feed = true;
      raw.keep();
      c = take_past_line_feeds(source);
      continue;
    }
    if (c == kNul) {
      raw.keep();
    } else {
      raw.hold_run(source);
    }
    raw.keep_before_refill(source);
    c = source.take();
  }
  return raw.text();
}

// The record of an unquoted raw text with nothing to pass over at its start:
// the text without its trailing blanks.
void assign_unquoted(std::string_view raw, std::string& record) {
  std::size_t end = raw.size();
  while (end > 0 && raw[end - 1] == kBlank) --end;
  record.assign(raw.data(), end);
}

}  // namespace

std::optional<std::string_view> collect_raw_text(CharacterSource& source, std::string& storage,
                                                 RecordMarks& marks) {
  storage.clear();
  marks = {};
  int first = take_past_blanks(source);
  if (first == kEnd) return std::nullopt;
  if (first != kQuote) return collect_unquoted(source, first, storage, marks);
  collect_quoted(source, storage, marks);
  return storage;
}

void extract_record(std::string_view raw, std::string& record) {
  // Simple loops: the character-set searches of the library cost more than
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

// In one place with both halves, so that the compiler can make one of them.
[[gnu::flatten]] bool read_record_text(CharacterSource& source, std::string& storage,
                                       std::string& record, RecordMarks& marks) {
  const std::optional<std::string_view> raw = collect_raw_text(source, storage, marks);
  if (!raw) return false;
  extract_record(*raw, record);
  return true;
}

}  // namespace trivert
