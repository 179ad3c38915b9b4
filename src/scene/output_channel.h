#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "scene/scene_console.h"

namespace trivert {

class RecordSource;

// A buffered text file opened for writing. Text collects in a 512-byte buffer
// that reaches the file in whole pieces: a piece goes out when a byte arrives
// while the buffer already holds 512, and at close. Every line ends with
// CR LF; no line is ever broken. An existing file is opened without cutting
// and is replaced: it is cut to length zero just before the first piece is
// written, or at close when nothing was. A device (SCRN:, CONS:, or a path
// the platform opens as something other than a regular file) gets each text
// at once and is never cut. SCRN: and CONS: go onto the screen through the
// attached console when standard output is the console, and to standard
// output as it is otherwise. The command line's "-" is standard output as a
// device that is never cut but, having no dialogue to share it with, takes
// whole pieces as a file does.
//
// Where the platform replaces outputs whole (the command line's), the file
// is written beside the old one and takes its place at close, unless the
// channel was given up or a piece fell short; every other ending leaves the
// old file as it was.
//
// The channel owns the open file. Destroying a channel that is still open
// releases the file without writing the buffer: the run's ending closes it.
// Failures are raised in Area::kScene at the places of scene_places.h.
class OutputChannel {
 public:
  explicit OutputChannel(Platform& platform);
  ~OutputChannel();

  // The console that shows SCRN: and CONS: when standard output is the
  // console; borrowed, it must outlive the channel. Without one those bytes
  // go to standard output as they are.
  void attach_console(SceneConsole& console) { console_ = &console; }

  // Opens `name` (as typed) for writing. `input` is the input file, which the
  // name may not denote while it is open. Raises the name failures of
  // resolve_name (52, 64, 68, 76); 54 for KYBD:; 68 for PIPE:, LPTn:, COMn:;
  // 55 when the name denotes the input (SCRN: and CONS: too, when standard
  // output is the input file) or the channel is already open; 7 when
  // no memory is left; and when the platform refuses: 76 missing folder, 75
  // no permission or a folder, 70 read-only or locked, 57 I/O error, 67 for
  // every other reason. Opens nothing and changes no file on failure.
  void open_replacing(const std::string& name, const RecordSource& input);
  // Opens a name the shell gave, as it is: no name rules, no device words,
  // and "-" is standard output as a device, never through the console. The
  // same refusals as open_replacing, but for the name rules and the device
  // words; 55 also when "-" is the file the input is.
  void open_as_given(const std::string& path, const RecordSource& input);

  // Append to the current line. Raise 52 when the channel is not open, and
  // the write-out failures: 61 "Disk full" (the file is closed and the channel
  // released first, the file keeping what the disk took); 57 for an I/O error
  // and 75 otherwise, the channel staying open and the piece being lost.
  void write_text(std::string_view text) {
    // Nearly every text fits in the room left in the buffer: one copy.
    if (buffer_ != nullptr && text.size() <= kPieceSize - used_) {
      std::memcpy(buffer_ + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    write_text_slowly(text);
  }
  void end_line() { write_text("\r\n"); }

  // Room for exactly `size` more bytes in the buffer, counted as written at
  // once: the caller fills all of it before the next call. Null when the
  // text would not fit, nothing is open or the file is a device; then the
  // text goes through write_text, which writes out and raises as it must.
  char* room_for(std::size_t size) {
    if (buffer_ == nullptr || size > kPieceSize - used_) return nullptr;
    char* at = buffer_ + used_;
    used_ += size;
    return at;
  }

  // Writes out the buffer (cutting first when replace is still pending),
  // puts a file written beside the old one in its place (File::keep) and
  // closes. Not open afterwards, even when it raises (57, 61, 75, and what
  // the putting in place raises: 57, 61, 70, 75). Does nothing when not open.
  void close();
  // The output is not to replace the old one: the next close leaves a file
  // being replaced whole as it was and removes the new one. A file written in
  // place is closed as ever.
  void give_up();
  bool is_open() const;

  // Whether what was written can still be written over: an open regular
  // file, not a device.
  bool rewritable() const;
  // Closes as close() does, but between writing out the buffer and closing
  // the file writes `bytes` over the file at `offset` from its start (a
  // count known only at the end). Not open afterwards, even when it raises:
  // what close() raises, and for the bytes at the offset 61 when they fall
  // short, 57 or 75 when they are refused; they are not written when the
  // buffer could not be.
  void close_rewriting(std::uint64_t offset, std::string_view bytes);

 private:
  static constexpr std::size_t kPieceSize = 512;
  struct State;
  void refuse_when_open() const;
  static void refuse_input(bool denotes_input);
  static void refuse_standard_output_as_input(const State& state, const RecordSource& input);
  static std::unique_ptr<State> new_state();
  void adopt(std::unique_ptr<State> state);
  void write_text_slowly(std::string_view text);
  void write_through(std::string_view text);
  void settle_write_out(std::optional<int> failure);
  struct Rewrite {
    std::uint64_t offset;
    std::string_view bytes;
  };
  void finish(const Rewrite* rewrite);
  void release();

  Platform& platform_;
  SceneConsole* console_ = nullptr;
  std::unique_ptr<State> state_;
  // The open file's buffer and how much of it is used; no buffer while
  // nothing is open or when each text goes out at once.
  char* buffer_ = nullptr;
  std::size_t used_ = 0;
};

}  // namespace trivert
