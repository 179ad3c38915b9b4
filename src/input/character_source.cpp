#include "input/character_source.h"

#include <cstring>
#include <utility>

#include "failures/refusals.h"
#include "failures/run_failure.h"
#include "input/input_places.h"

namespace trivert {

namespace {

[[noreturn]] void refuse(int code, InputPlace place) { raise_failure(code, Area::kInput, place); }

// A device only ever fails as a device; a disk file has reasons.
FileOperation reading(bool device) {
  return device ? FileOperation::kReadDevice : FileOperation::kReadBlock;
}

}  // namespace

void CharacterSource::attach(Kind kind, std::size_t capacity) {
  kind_ = kind;
  line_ends_ = LineEndRule{};
  capacity_ = static_cast<std::uint16_t>(capacity);
  fill_ = 0;
  position_ = 0;
  data_remains_ = true;
  lines_ = 1;
  handed_before_ = 0;
  line_start_ = 0;
  counted_ = 0;
}

void CharacterSource::count_lines(std::size_t up_to) {
  const unsigned char* const start = buffer_.data();
  for (std::size_t at = counted_; at < up_to;) {
    const void* found = std::memchr(start + at, '\n', up_to - at);
    if (found == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - start) + 1;
    ++lines_;
    line_start_ = handed_before_ + at;
  }
  if (up_to > counted_) counted_ = static_cast<std::uint16_t>(up_to);
}

// Left empty, so that a refill that fails or meets the end counts nothing
// twice.
void CharacterSource::pass_buffer() {
  count_lines(fill_);
  handed_before_ += fill_;
  counted_ = 0;
  fill_ = 0;
  position_ = 0;
  buffer_[0] = kEndOfBuffered;
}

void CharacterSource::attach_file(std::unique_ptr<File> file) {
  if (file->is_device() && file->set_raw_mode() != PlatformError::kNone) {
    refuse(code::kDeviceIoError, InputPlace::kRawModeRefused);
  }
  bool device = file->is_device();
  file_ = std::move(file);
  attach(device ? Kind::kDevice : Kind::kDisk, device ? 1 : kBlockSize);
}

void CharacterSource::attach_keyboard(Terminal& keyboard) {
  keyboard_ = &keyboard;
  attach(Kind::kKeyboard, 1);
}

void CharacterSource::release() {
  Kind kind = std::exchange(kind_, Kind::kNone);
  std::unique_ptr<File> file = std::move(file_);
  keyboard_ = nullptr;
  data_remains_ = false;
  fill_ = 0;
  position_ = 0;
  PlatformError error = file ? file->close() : PlatformError::kNone;
  if (error == PlatformError::kNone) return;
  refuse(refusal_code(reading(kind == Kind::kDevice), error), InputPlace::kCloseFailed);
}

bool CharacterSource::refill() {
  if (!data_remains_) return false;
  pass_buffer();
  if (kind_ == Kind::kKeyboard) return refill_from_keyboard();
  // Once the old convention is settled, blocks go straight to the buffer.
  const bool as_read = line_ends_.keeps_every_byte();
  unsigned char* into = as_read ? buffer_.data() : staging_.data();
  Transfer transfer = file_->read(reinterpret_cast<char*>(into), capacity_);
  if (transfer.error != PlatformError::kNone) {
    refuse(refusal_code(reading(kind_ == Kind::kDevice), transfer.error),
           kind_ == Kind::kDevice ? InputPlace::kDeviceReadFailed : InputPlace::kBlockReadFailed);
  }
  if (transfer.count == 0) {
    data_remains_ = false;
    return false;
  }
  std::size_t count =
      as_read ? transfer.count
              : line_ends_.copy_with_carriage_returns(into, transfer.count, buffer_.data());
  if (kind_ == Kind::kDisk) count = before_ctrl_z(count);
  fill_ = static_cast<std::uint16_t>(count);
  buffer_[fill_] = kEndOfBuffered;
  position_ = 0;
  if (count == 0) data_remains_ = false;
  return count != 0;
}

// The data of a disk file ends at its first Ctrl-Z: the block is cut there,
// and no block after it is read. Done once per block so that take() need not
// look at each byte.
std::size_t CharacterSource::before_ctrl_z(std::size_t count) {
  const void* ctrl_z = std::memchr(buffer_.data(), kCtrlZ, count);
  if (ctrl_z == nullptr) return count;
  data_remains_ = false;
  return static_cast<std::size_t>(static_cast<const unsigned char*>(ctrl_z) - buffer_.data());
}

// The keyboard has no end of data; a keyboard that is gone for good can only
// be a failure of the device.
bool CharacterSource::refill_from_keyboard() {
  ByteRead key = keyboard_->read_byte(-1);
  if (key.status != ReadStatus::kByte) refuse(code::kDeviceIoError, InputPlace::kKeyboardGone);
  buffer_[0] = key.byte;
  buffer_[1] = kEndOfBuffered;
  fill_ = 1;
  position_ = 0;
  return true;
}

}  // namespace trivert
