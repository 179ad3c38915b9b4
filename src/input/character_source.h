#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "failures/warnings.h"
#include "input/line_end_rule.h"
#include "platform/file.h"
#include "platform/terminal.h"

namespace trivert {

// Hands out the bytes of the input one at a time. A disk file is read from
// the platform in blocks of 512 bytes and its first Ctrl-Z ends its data; a
// character device is read one byte per request and Ctrl-Z is an ordinary
// byte there; the keyboard is read one key per request and never ends. Once
// the end has been met it is given for every later request, and nothing
// behind it is ever requested from the platform. One byte can be stepped
// back; it is still in the buffer, so no byte is read from the platform twice.
//
// A file or device whose first line end is a line feed (LineEndRule) is
// handed out with a carriage return before each line feed that ends a line
// alone, so that every reader of the bytes sees the line ends it would see in
// the same text written with CR LF. The keyboard's bytes are handed out as
// typed.
//
// Owns the open file. Raises RunFailure in Area::kInput: 57 when a device
// refuses raw mode; 70 (lock) or 75 when a block read of a disk file fails;
// 57 when a device read fails or the keyboard is gone; and at release the
// close failure, after the source has let go of the file.
class CharacterSource {
 public:
  static constexpr int kEnd = -1;
  static constexpr std::size_t kBlockSize = 512;

  // Takes over an open file: a disk file, or anything the platform calls a
  // device, which is then put in raw mode.
  void attach_file(std::unique_ptr<File> file);
  void attach_keyboard(Terminal& keyboard);
  // Closes the file; the source is detached afterwards even when this raises.
  void release();

  bool attached() const { return kind_ != Kind::kNone; }
  bool is_keyboard() const { return kind_ == Kind::kKeyboard; }

  // The next byte (0 to 255), or kEnd.
  int take() {
    if (position_ == fill_ && !refill()) return kEnd;
    return buffer_[position_++];
  }

  // The byte last taken is given again by the next take().
  void step_back() { --position_; }
  // Where the byte last taken stands in the buffer; it stays there, with the
  // buffered bytes right behind it, until the next refill.
  const char* last_taken() const {
    return reinterpret_cast<const char*>(buffer_.data()) + position_ - 1;
  }
  // The byte every refill writes right behind the buffered bytes: the NUL
  // that ends a C string, so that a scan of buffered() for a set of stop
  // bytes (strcspn) ends at the buffer's end without a length. A NUL byte of
  // the input stops such a scan too; the scanner then takes it as any byte.
  static constexpr unsigned char kEndOfBuffered = 0;

  // The bytes buffered and not yet taken; empty once the end has been met,
  // and followed by kEndOfBuffered. Passing over them with skip() is the same
  // as taking them one by one; the Ctrl-Z that ends a disk file is never
  // among them.
  std::string_view buffered() const {
    return {reinterpret_cast<const char*>(buffer_.data()) + position_,
            static_cast<std::size_t>(fill_ - position_)};
  }
  void skip(std::size_t count) { position_ = static_cast<std::uint16_t>(position_ + count); }

  // Where the next byte to be taken stands in the bytes handed out: its line
  // (the line feeds before it, plus one) and its column in bytes from 1. The
  // line feeds are counted when asked and at each refill, each byte once.
  TextPosition next_position() {
    count_lines(position_);
    return {lines_, handed_before_ + position_ - line_start_ + 1};
  }

 private:
  enum class Kind { kNone, kDisk, kDevice, kKeyboard };
  static constexpr unsigned char kCtrlZ = 26;

  void attach(Kind kind, std::size_t capacity);
  bool refill();
  bool refill_from_keyboard();
  std::size_t before_ctrl_z(std::size_t count);
  void count_lines(std::size_t up_to);
  // Counts the line feeds of the buffer that is about to be replaced.
  void pass_buffer();

  Kind kind_ = Kind::kNone;
  std::unique_ptr<File> file_;
  Terminal* keyboard_ = nullptr;
  // Room for a block with a carriage return put before each of its bytes,
  // and for kEndOfBuffered behind them.
  std::array<unsigned char, 2 * kBlockSize + 1> buffer_{};
  // Where a block is read when carriage returns may have to be put in.
  std::array<unsigned char, kBlockSize> staging_{};
  LineEndRule line_ends_;
  std::uint16_t capacity_ = 0;
  std::uint16_t fill_ = 0;
  std::uint16_t position_ = 0;
  // False once the end is met or, for a disk file, once the block holding
  // its Ctrl-Z is buffered (up to the Ctrl-Z): refill() then gives the end.
  bool data_remains_ = false;
  // The line of the byte at counted_, the bytes handed out in the buffers
  // before this one, and the number of the bytes handed out before the first
  // byte of that line.
  std::uint64_t lines_ = 1;
  std::uint64_t handed_before_ = 0;
  std::uint64_t line_start_ = 0;
  std::uint16_t counted_ = 0;
};

}  // namespace trivert
