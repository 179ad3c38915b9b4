#include "scene/output_channel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "failures/refusals.h"
#include "failures/run_failure.h"
#include "input/file_name.h"
#include "input/record_source.h"
#include "scene/scene_places.h"

namespace trivert {

namespace {

// What came of writing: no failure, or the code of the one met.
using Outcome = std::optional<int>;

[[noreturn]] void raise_scene(int code, ScenePlace place) {
  raise_failure(code, Area::kScene, place);
}

Outcome writing(PlatformError error) { return failure_of(FileOperation::kWritePiece, error); }

// The screen as the file of SCRN: and CONS:, written through the console so
// that the console's picture of the screen stays true.
class ConsoleFile : public File {
 public:
  explicit ConsoleFile(SceneConsole& console) : console_(console) {}

  Transfer read(char*, std::size_t) override { return {0, PlatformError::kOther}; }
  Transfer write(const char* bytes, std::size_t size) override {
    console_.show_scene_text({bytes, size});
    return {size, PlatformError::kNone};
  }
  PlatformError truncate() override { return PlatformError::kNone; }
  PlatformError close() override { return PlatformError::kNone; }
  bool is_device() const override { return true; }
  PlatformError set_raw_mode() override { return PlatformError::kNone; }
  std::optional<FileIdentity> identity() const override { return std::nullopt; }

 private:
  SceneConsole& console_;
};

bool is_input(std::optional<FileIdentity> identity, const RecordSource& input) {
  return input.is_open() && may_be_same_file(identity, input.identity());
}

bool denotes_input(const ResolvedName& name, const RecordSource& input, FileSystem& files) {
  if (!input.is_open()) return false;
  if (!name.resolved.empty() && name.resolved == input.resolved_name()) return true;
  return is_input(files.identity_of(name.path), input);
}

}  // namespace

struct OutputChannel::State {
  std::unique_ptr<File> file;
  // Each text goes out at once, rather than in pieces: a device shared with
  // the dialogue's own lines.
  bool unbuffered = false;
  bool replace_pending = false;
  bool given_up = false;
  std::array<char, kPieceSize> buffer;

  // Cuts first when replace is pending; the mark stays when the cut fails, so
  // that old content is never overwritten in place.
  Outcome put(const char* bytes, std::size_t size) {
    if (replace_pending) {
      if (Outcome cut = writing(file->truncate())) return cut;
      replace_pending = false;
    }
    if (size == 0) return std::nullopt;
    Transfer moved = file->write(bytes, size);
    if (Outcome refused = writing(moved.error)) return refused;
    return moved.count < size ? Outcome(code::kDiskFull) : std::nullopt;
  }

  void open_standard_output(Platform& platform, SceneConsole* console) {
    if (console != nullptr && platform.streams().output_is_console()) {
      file = std::make_unique<ConsoleFile>(*console);
    } else {
      file = platform.files().open_standard_output();
    }
    if (!file) raise_scene(code::kDeviceUnavailable, ScenePlace::kNoStandardOutput);
    unbuffered = true;
  }

  // The printer and serial words name devices that only some systems have;
  // one that is missing or refuses is the word's failure, as when the system
  // has none.
  void open_system_device(FileSystem& files, DeviceWord word) {
    OpenResult opened = files.open_system_device(system_device_name(word), true);
    if (!opened.file) {
      raise_scene(refusal_code(FileOperation::kCreate, opened.error), ScenePlace::kDeviceWord);
    }
    file = std::move(opened.file);
    unbuffered = true;
  }

  // A file that already exists is opened as it is and cut only when the first
  // piece goes out, so a failure before then leaves its content in place.
  void open_file(FileSystem& files, const std::string& path) {
    OpenResult opened = files.open_for_writing(path);
    if (opened.error != PlatformError::kNone || !opened.file) {
      raise_scene(refusal_code(FileOperation::kCreate, opened.error), ScenePlace::kOpenRefused);
    }
    file = std::move(opened.file);
    unbuffered = file->is_device();
    replace_pending = opened.existed && !unbuffered;
  }

  // The buffer counts as empty before the write, so a failed piece is lost
  // rather than written twice.
  Outcome write_out(std::size_t& used) { return put(buffer.data(), std::exchange(used, 0)); }

  Outcome put_at(std::uint64_t offset, std::string_view bytes) {
    Transfer moved = file->write_at(offset, bytes.data(), bytes.size());
    if (Outcome refused = writing(moved.error)) return refused;
    return moved.count < bytes.size() ? Outcome(code::kDiskFull) : std::nullopt;
  }
};

OutputChannel::OutputChannel(Platform& platform) : platform_(platform) {}

// Taken before the file is opened, so that running out of memory leaves no
// file created.
std::unique_ptr<OutputChannel::State> OutputChannel::new_state() {
  std::unique_ptr<State> state(new (std::nothrow) State{});
  if (!state) raise_scene(code::kOutOfMemory, ScenePlace::kNoBufferMemory);
  return state;
}

OutputChannel::~OutputChannel() = default;

void OutputChannel::open_replacing(const std::string& name, const RecordSource& input) {
  refuse_when_open();
  FileSystem& files = platform_.files();
  ResolvedName resolved = resolve_name(name, files);
  if (resolved.device != DeviceWord::kNone) {
    if (std::optional<int> refused = device_refusal(writing_use(resolved.device))) {
      raise_scene(*refused, ScenePlace::kDeviceWord);
    }
  }
  refuse_input(denotes_input(resolved, input, files));
  std::unique_ptr<State> state = new_state();
  if (resolved.device != DeviceWord::kNone &&
      writing_use(resolved.device) == DeviceUse::kSystemDevice) {
    state->open_system_device(files, resolved.device);
  } else if (resolved.device != DeviceWord::kNone) {
    state->open_standard_output(platform_, console_);
    refuse_standard_output_as_input(*state, input);
  } else {
    state->open_file(files, resolved.path);
  }
  adopt(std::move(state));
}

void OutputChannel::open_as_given(const std::string& path, const RecordSource& input) {
  refuse_when_open();
  FileSystem& files = platform_.files();
  refuse_input(path != "-" && is_input(files.identity_of(path), input));
  std::unique_ptr<State> state = new_state();
  if (path != "-") {
    state->open_file(files, path);
  } else {
    state->open_standard_output(platform_, nullptr);
    refuse_standard_output_as_input(*state, input);
    // Nothing else writes to standard output here, so it takes whole
    // pieces as a file does; it is still never cut.
    state->unbuffered = false;
  }
  adopt(std::move(state));
}

// Standard output can only be told apart from the input once it is open; it
// is then let go again unwritten.
void OutputChannel::refuse_standard_output_as_input(const State& state, const RecordSource& input) {
  if (is_input(state.file->identity(), input)) {
    raise_scene(code::kFileAlreadyOpen, ScenePlace::kStandardOutputIsInput);
  }
}

void OutputChannel::refuse_when_open() const {
  if (state_) raise_scene(code::kFileAlreadyOpen, ScenePlace::kOpenWhileOpen);
}

// Checked before anything is opened, so that the input is never touched.
void OutputChannel::refuse_input(bool denotes_input) {
  if (denotes_input) raise_scene(code::kFileAlreadyOpen, ScenePlace::kSameAsInput);
}

bool OutputChannel::rewritable() const {
  return state_ && buffer_ != nullptr && !state_->file->is_device();
}

void OutputChannel::adopt(std::unique_ptr<State> state) {
  state_ = std::move(state);
  buffer_ = state_->unbuffered ? nullptr : state_->buffer.data();
  used_ = 0;
}

// A text that does not fit the room left, or a channel with no buffer.
void OutputChannel::write_text_slowly(std::string_view text) {
  if (!state_) raise_scene(code::kBadFileNameOrNumber, ScenePlace::kWriteNotOpen);
  if (state_->unbuffered) return write_through(text);
  while (!text.empty()) {
    if (used_ == kPieceSize) settle_write_out(state_->write_out(used_));
    std::size_t room = std::min(kPieceSize - used_, text.size());
    std::memcpy(buffer_ + used_, text.data(), room);
    used_ += room;
    text.remove_prefix(room);
  }
}

void OutputChannel::write_through(std::string_view text) {
  settle_write_out(state_->put(text.data(), text.size()));
}

// A short piece means the disk is full: the file keeps what it took and the
// channel lets go of it before the failure is raised.
void OutputChannel::settle_write_out(std::optional<int> failure) {
  if (!failure) return;
  if (*failure != code::kDiskFull) raise_scene(*failure, ScenePlace::kWriteOutRefused);
  state_->file->close();
  release();
  raise_scene(code::kDiskFull, ScenePlace::kWriteOutDiskFull);
}

void OutputChannel::close() { finish(nullptr); }

void OutputChannel::close_rewriting(std::uint64_t offset, std::string_view bytes) {
  const Rewrite rewrite{offset, bytes};
  finish(&rewrite);
}

void OutputChannel::give_up() {
  if (state_) state_->given_up = true;
}

// The file takes the old one's place only when every byte reached it.
void OutputChannel::finish(const Rewrite* rewrite) {
  if (!state_) return;
  std::unique_ptr<State> state = std::move(state_);
  std::size_t used = used_;
  release();
  const Outcome written = state->write_out(used);
  const Outcome rewritten =
      written || rewrite == nullptr ? std::nullopt : state->put_at(rewrite->offset, rewrite->bytes);
  const bool whole = !written && !rewritten && !state->given_up;
  const Outcome kept = whole ? writing(state->file->keep()) : std::nullopt;
  const Outcome closed = writing(state->file->close());
  if (written) raise_scene(*written, ScenePlace::kCloseWriteOut);
  if (rewritten) raise_scene(*rewritten, ScenePlace::kCloseRewrite);
  if (kept) raise_scene(*kept, ScenePlace::kCloseKeep);
  if (closed) raise_scene(*closed, ScenePlace::kCloseFile);
}

bool OutputChannel::is_open() const { return state_ != nullptr; }

void OutputChannel::release() {
  state_.reset();
  buffer_ = nullptr;
  used_ = 0;
}

}  // namespace trivert
