#include "input/record_reader.h"

#include "failures/refusals.h"
#include "failures/run_failure.h"
#include "input/character_source.h"
#include "input/given_input.h"
#include "input/input_places.h"
#include "input/record_text.h"

namespace trivert {

namespace {

[[noreturn]] void refuse(int code, InputPlace place) { raise_failure(code, Area::kInput, place); }

}  // namespace

// The text buffers outlive every opening, so that the record handed out last
// stays valid, and are sized once for the longest record so that reading
// never allocates. They are sized by the first opening, which fails with 7
// "Out of memory" when that memory cannot be had.
struct RecordReader::State {
  void take_storage() { take_record_storage(raw, record); }

  CharacterSource source;
  std::uint64_t records = 0;
  TextPosition place;
  std::string resolved;
  std::optional<FileIdentity> identity;
  std::string raw;
  std::string record;
  RecordMarks marks;
  bool follows_comma = false;
  // Borrowed, and null when nobody listens or the warning has been given. Neither opening nor
  // closing touches it, so a sink may be set before open().
  WarningSink* line_ends = nullptr;
};

RecordReader::RecordReader(Platform& platform)
    : platform_(platform), state_(std::make_unique<State>()) {}

RecordReader::~RecordReader() = default;

void RecordReader::open(const std::string& name) {
  refuse_when_open();
  ResolvedName resolved = resolve_name(name, platform_.files());
  if (resolved.device != DeviceWord::kNone) return open_device_word(resolved.device);
  attach_opened(open_input_path(platform_, resolved.path), std::move(resolved.resolved));
}

void RecordReader::open_as_given(const std::string& path) {
  refuse_when_open();
  attach_opened(open_given_input(platform_, path), {});
}

void RecordReader::refuse_when_open() const {
  if (is_open()) refuse(code::kFileAlreadyOpen, InputPlace::kOpenWhileOpen);
}

// `resolved` is empty for a name that no name rules shaped; the identity
// alone then tells the output apart from the input.
void RecordReader::attach_opened(std::unique_ptr<File> file, std::string resolved) {
  state_->take_storage();
  std::optional<FileIdentity> identity = file->identity();
  state_->source.attach_file(std::move(file));
  state_->records = 0;
  state_->place = {};
  state_->marks = {};
  state_->follows_comma = false;
  state_->resolved = std::move(resolved);
  state_->identity = identity;
}

void RecordReader::open_device_word(DeviceWord device) {
  const DeviceUse use = reading_use(device);
  if (std::optional<int> refused = device_refusal(use)) {
    refuse(*refused, use == DeviceUse::kWrongDirection ? InputPlace::kDeviceNotReadable
                                                       : InputPlace::kDeviceUnavailable);
  }
  if (use == DeviceUse::kSystemDevice) return open_system_device(device);
  if (!platform_.terminal().has_keyboard()) {
    refuse(code::kDeviceUnavailable, InputPlace::kNoKeyboard);
  }
  state_->take_storage();
  state_->source.attach_keyboard(platform_.terminal());
  state_->records = 0;
  state_->place = {};
  state_->marks = {};
  state_->follows_comma = false;
  state_->resolved.clear();
  state_->identity.reset();
}

// A serial word names a device that only some systems have; one that is
// missing or refuses is the word's failure, as when the system has none.
void RecordReader::open_system_device(DeviceWord device) {
  OpenResult opened = platform_.files().open_system_device(system_device_name(device), false);
  if (!opened.file) {
    refuse(refusal_code(FileOperation::kOpenForReading, opened.error),
           InputPlace::kDeviceUnavailable);
  }
  attach_opened(std::move(opened.file), {});
}

const std::string* RecordReader::next_record() {
  if (!is_open()) refuse(code::kBadFileNameOrNumber, InputPlace::kReadNotOpen);
  State& state = *state_;
  ++state.records;
  state.place = state.source.next_position();
  const bool after_comma = state.marks.ended_at_comma;
  if (!read_record_text(state.source, state.raw, state.record, state.marks)) return nullptr;
  state.follows_comma = after_comma;
  if (state.marks.lone_line_feed && state.line_ends != nullptr) {
    state.line_ends->warn({WarningKind::kLoneLineFeeds, state.place, {}});
    state.line_ends = nullptr;
  }
  return &state.record;
}

RunFailure RecordReader::end_of_input() {
  return RunFailure(code::kInputPastEndOfFile,
                    {Area::kInput, static_cast<std::uint16_t>(InputPlace::kPastEnd)});
}

std::uint64_t RecordReader::record_number() const { return state_->records; }

TextPosition RecordReader::record_place() const { return state_->place; }

bool RecordReader::ends_at_comma() const { return state_->marks.ended_at_comma; }

bool RecordReader::follows_comma() const { return state_->follows_comma; }

void RecordReader::watch_line_ends(WarningSink* sink) { state_->line_ends = sink; }

void RecordReader::close() {
  if (!is_open()) return;
  // Cleared before the release, which may raise the platform's failure: a close that fails still
  // leaves no name or identity behind. The record text and the count stay.
  state_->resolved.clear();
  state_->identity.reset();
  state_->source.release();
}

bool RecordReader::is_open() const { return state_->source.attached(); }

const std::string& RecordReader::resolved_name() const { return state_->resolved; }

std::optional<FileIdentity> RecordReader::identity() const { return state_->identity; }

bool is_end_of_input(const RunFailure& failure) {
  return failure.code() == code::kInputPastEndOfFile && failure.location().area == Area::kInput;
}

}  // namespace trivert
