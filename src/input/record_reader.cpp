#include "input/record_reader.h"

#include <algorithm>
#include <array>
#include <new>

#include "failures/run_failure.h"
#include "input/character_source.h"
#include "input/input_places.h"
#include "input/record_text.h"

namespace trivert {

namespace {

[[noreturn]] void refuse(int code, InputPlace place) { raise_failure(code, Area::kInput, place); }

struct DeviceRefusal {
  DeviceWord device;
  int code;
  InputPlace place;
};

// The device words that cannot be read. KYBD: can, when there is a keyboard.
constexpr std::array<DeviceRefusal, 8> kUnreadableDevices{{
    {DeviceWord::kScrn, code::kBadFileMode, InputPlace::kDeviceNotReadable},
    {DeviceWord::kCons, code::kBadFileMode, InputPlace::kDeviceNotReadable},
    {DeviceWord::kLpt1, code::kBadFileMode, InputPlace::kDeviceNotReadable},
    {DeviceWord::kLpt2, code::kBadFileMode, InputPlace::kDeviceNotReadable},
    {DeviceWord::kLpt3, code::kBadFileMode, InputPlace::kDeviceNotReadable},
    {DeviceWord::kPipe, code::kDeviceUnavailable, InputPlace::kDeviceUnavailable},
    {DeviceWord::kCom1, code::kDeviceUnavailable, InputPlace::kDeviceUnavailable},
    {DeviceWord::kCom2, code::kDeviceUnavailable, InputPlace::kDeviceUnavailable},
}};

// Refusals of an opening for reading; every reason not listed, a missing
// file and no free handle among them, is "File not found".
constexpr std::array<std::pair<PlatformError, int>, 5> kOpenRefusals{{
    {PlatformError::kPathMissing, code::kPathNotFound},
    {PlatformError::kAccessDenied, code::kPathFileAccessError},
    {PlatformError::kIsFolder, code::kPathFileAccessError},
    {PlatformError::kLocked, code::kPermissionDenied},
    {PlatformError::kIo, code::kDeviceIoError},
}};

int open_refusal(PlatformError error) {
  auto row = std::find_if(kOpenRefusals.begin(), kOpenRefusals.end(),
                          [error](const auto& r) { return r.first == error; });
  return row == kOpenRefusals.end() ? code::kFileNotFound : row->second;
}

}  // namespace

// The text buffers outlive every opening, so that the record handed out last
// stays valid, and are sized once for the longest record so that reading
// never allocates. They are sized by the first opening, which fails with 7
// "Out of memory" when that memory cannot be had.
struct RecordReader::State {
  void take_storage() {
    if (record.capacity() >= kRawTextLimit) return;
    try {
      raw.reserve(kRawTextLimit);
      record.reserve(kRawTextLimit);
    } catch (const std::bad_alloc&) {
      refuse(code::kOutOfMemory, InputPlace::kNoRecordMemory);
    }
  }

  CharacterSource source;
  std::string resolved;
  std::optional<FileIdentity> identity;
  std::string raw;
  std::string record;
};

RecordReader::RecordReader(Platform& platform)
    : platform_(platform), state_(std::make_unique<State>()) {}

RecordReader::~RecordReader() = default;

void RecordReader::open(const std::string& name) {
  if (is_open()) refuse(code::kFileAlreadyOpen, InputPlace::kOpenWhileOpen);
  ResolvedName resolved = resolve_name(name, platform_.files());
  if (resolved.device != DeviceWord::kNone) return open_device_word(resolved.device);

  OpenResult opened = platform_.files().open_for_reading(resolved.path);
  if (!opened.file) refuse(open_refusal(opened.error), InputPlace::kOpenRefused);
  state_->take_storage();
  std::optional<FileIdentity> identity = opened.file->identity();
  state_->source.attach_file(std::move(opened.file));
  state_->resolved = std::move(resolved.resolved);
  state_->identity = identity;
}

void RecordReader::open_device_word(DeviceWord device) {
  auto row = std::find_if(kUnreadableDevices.begin(), kUnreadableDevices.end(),
                          [device](const DeviceRefusal& r) { return r.device == device; });
  if (row != kUnreadableDevices.end()) refuse(row->code, row->place);
  if (!platform_.terminal().has_keyboard()) {
    refuse(code::kDeviceUnavailable, InputPlace::kNoKeyboard);
  }
  state_->take_storage();
  state_->source.attach_keyboard(platform_.terminal());
  state_->resolved.clear();
  state_->identity.reset();
}

const std::string& RecordReader::read_record() {
  if (!is_open()) refuse(code::kBadFileNameOrNumber, InputPlace::kReadNotOpen);
  extract_record(collect_raw_text(state_->source, state_->raw), state_->record);
  return state_->record;
}

void RecordReader::close() {
  if (!is_open()) return;
  state_->resolved.clear();
  state_->identity.reset();
  state_->source.release();
}

bool RecordReader::is_open() const { return state_->source.attached(); }

const std::string& RecordReader::resolved_name() const { return state_->resolved; }

std::optional<FileIdentity> RecordReader::identity() const { return state_->identity; }

}  // namespace trivert
