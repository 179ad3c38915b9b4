#include "input/point_list_reader.h"

#include <cstring>
#include <string_view>

#include "input/character_source.h"
#include "input/given_input.h"
#include "input/input_places.h"
#include "input/record_reader.h"
#include "input/record_text.h"

namespace trivert {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where the first CR or LF stands in `bytes`, or its size. Nearly every line
// of a file ends in CR LF by then (CharacterSource puts a CR before each line
// feed of a file whose first line end is one), so the CR is searched first.
std::size_t line_end(std::string_view bytes) {
  const std::size_t cr = bytes.find('\r');
  const std::size_t lf = bytes.substr(0, cr).find('\n');
  if (lf != std::string_view::npos) return lf;
  return cr == std::string_view::npos ? bytes.size() : cr;
}

// What taking a line found.
enum class Taken { kLine, kEnd, kTooLong };

// Adds `bytes` to `storage`; false when that would pass the longest line.
bool append_bounded(std::string& storage, std::string_view bytes) {
  if (bytes.size() > kRawTextLimit - storage.size()) return false;
  storage.append(bytes);
  return true;
}

// The next line without its line end, into `line`: a view into the source's
// buffer when the line lies there whole, else gathered in `storage`. Valid
// until the source or `storage` is next used. Reading stops at a line that
// passes kRawTextLimit bytes.
Taken take_line(CharacterSource& source, std::string& storage, std::string_view& line) {
  storage.clear();
  bool begun = false;
  for (;;) {
    if (source.buffered().empty()) {
      if (source.take() == CharacterSource::kEnd) {
        line = storage;
        return begun ? Taken::kLine : Taken::kEnd;
      }
      source.step_back();
    }
    begun = true;
    const std::string_view bytes = source.buffered();
    const std::size_t end = line_end(bytes);
    if (end == bytes.size()) {
      if (!append_bounded(storage, bytes)) return Taken::kTooLong;
      source.skip(end);
      continue;
    }
    const std::string_view text = bytes.substr(0, end);
    source.skip(end + 1);
    const bool cr = bytes[end] == '\r';
    if (cr && end + 1 == bytes.size()) {
      // The line feed that may follow the CR is not buffered yet: looking
      // for it refills the buffer, so the line moves into storage first.
      if (!append_bounded(storage, text)) return Taken::kTooLong;
      const int after = source.take();
      if (after != '\n' && after != CharacterSource::kEnd) source.step_back();
      line = storage;
      return Taken::kLine;
    }
    if (cr && bytes[end + 1] == '\n') source.skip(1);
    // The buffer is far shorter than the longest line.
    if (storage.empty()) {
      line = text;
    } else {
      if (!append_bounded(storage, text)) return Taken::kTooLong;
      line = storage;
    }
    return Taken::kLine;
  }
}

// Whether `next` begins one byte after `text` ends.
bool one_apart(std::string_view text, std::string_view next) {
  return next.data() == text.data() + text.size() + 1;
}

// "X Y Z" into `record`, whose storage holds the longest line already. The
// texts of nearly every line stand one separator apart: they are copied at
// once then, and the separators made blanks.
void compose_record(const PointLine& read, std::string& record) {
  const std::array<std::string_view, 3>& texts = read.numbers;
  const bool three = read.count == 3;
  if (one_apart(texts[0], texts[1]) && (!three || one_apart(texts[1], texts[2]))) {
    const std::string_view& last = texts[read.count - 1];
    record.assign(texts[0].data(),
                  static_cast<std::size_t>(last.data() + last.size() - texts[0].data()));
    record[texts[0].size()] = ' ';
    if (three) {
      record[texts[0].size() + 1 + texts[1].size()] = ' ';
    } else {
      record.append(" 0");
    }
    return;
  }
  const std::string_view x = texts[0];
  const std::string_view y = texts[1];
  const std::string_view z = three ? texts[2] : std::string_view("0");
  record.resize(x.size() + y.size() + z.size() + 2);
  char* at = record.data();
  std::memcpy(at, x.data(), x.size());
  at += x.size();
  *at++ = ' ';
  std::memcpy(at, y.data(), y.size());
  at += y.size();
  *at++ = ' ';
  std::memcpy(at, z.data(), z.size());
}

}  // namespace

struct PointListReader::State {
  CharacterSource source;
  std::string storage;
  std::string record;
  // The line read last: kept, since making one anew for every line costs
  // more than reading it.
  PointLine line;
  std::uint64_t lines = 0;
  std::uint64_t named_line = 0;
  std::size_t header_given = 0;
  // No line has held anything yet, so the next one may be a column heading.
  bool before_first = true;
  std::optional<FileIdentity> identity;
  std::optional<PointRefusal> refusal;
  std::string resolved;  // a name as given is shaped by no rules
};

PointListReader::PointListReader(Platform& platform, PointListHeader header)
    : platform_(platform), header_(std::move(header)), state_(std::make_unique<State>()) {}

PointListReader::~PointListReader() = default;

void PointListReader::open_as_given(const std::string& path) {
  if (is_open()) raise_failure(code::kFileAlreadyOpen, Area::kInput, InputPlace::kOpenWhileOpen);
  State& state = *state_;
  take_record_storage(state.storage, state.record);
  std::unique_ptr<File> file = open_given_input(platform_, path);
  state.identity = file->identity();
  state.source.attach_file(std::move(file));
  state.lines = 0;
  state.named_line = 0;
  state.header_given = 0;
  state.before_first = true;
  state.refusal.reset();
}

const std::string* PointListReader::next_record() {
  if (!is_open()) raise_failure(code::kBadFileNameOrNumber, Area::kInput, InputPlace::kReadNotOpen);
  State& state = *state_;
  if (state.header_given < header_.size()) return &header_[state.header_given++];
  return next_point();
}

// Nearly every line lies whole in the source's buffer, with its line end:
// it is read there in one pass that finds its end too. The first line (which
// may begin with a byte-order mark), and a line whose end the buffer does not
// hold whole, are taken whole first (take_line) and read then.
bool PointListReader::next_line(PointLine& read) {
  State& state = *state_;
  const std::string_view bytes = state.source.buffered();
  if (state.lines > 0 && !bytes.empty()) {
    std::size_t end = 0;
    if (!read_common_point_line(bytes, read, end)) end = read_point_line_at(bytes, read);
    const bool lf = end < bytes.size() && bytes[end] == '\n';
    if (lf || end + 1 < bytes.size()) {
      state.source.skip(!lf && bytes[end + 1] == '\n' ? end + 2 : end + 1);
      ++state.lines;
      return true;
    }
  }
  std::string_view text;
  const Taken taken = take_line(state.source, state.storage, text);
  if (taken == Taken::kEnd) return false;
  ++state.lines;
  if (taken == Taken::kTooLong) {
    PointLine too_long;
    too_long.fault = PointFault::kLineTooLong;
    too_long.column = kRawTextLimit + 1;
    refuse(too_long);
  }
  if (state.lines == 1 && text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  read = read_point_line(text);
  return true;
}

const std::string* PointListReader::next_point() {
  State& state = *state_;
  PointLine& read = state.line;
  for (;;) {
    if (!next_line(read)) return nullptr;
    if (read.kind == PointLine::Kind::kNothing) continue;
    const bool first = state.before_first;
    state.before_first = false;
    if (read.kind == PointLine::Kind::kFault) {
      if (first && !read.holds_number) continue;  // a column heading
      refuse(read);
    }
    compose_record(read, state.record);
    state.named_line = state.lines;
    return &state.record;
  }
}

void PointListReader::refuse(const PointLine& line) {
  State& state = *state_;
  state.named_line = state.lines;
  state.refusal = PointRefusal{line.fault, state.lines, line.column, std::string(line.text)};
  raise_failure(code::kTypeMismatch, Area::kInput, InputPlace::kPointLineRefused);
}

std::uint64_t PointListReader::record_number() const { return state_->named_line; }

void PointListReader::close() {
  if (!is_open()) return;
  state_->identity.reset();
  state_->source.release();
}

bool PointListReader::is_open() const { return state_->source.attached(); }

const std::string& PointListReader::resolved_name() const { return state_->resolved; }

std::optional<FileIdentity> PointListReader::identity() const { return state_->identity; }

const std::optional<PointRefusal>& PointListReader::refusal() const { return state_->refusal; }

bool is_point_list_refusal(const RunFailure& failure) {
  const FailureLocation at = failure.location();
  return at.area == Area::kInput &&
         at.place == static_cast<std::uint16_t>(InputPlace::kPointLineRefused);
}

}  // namespace trivert
