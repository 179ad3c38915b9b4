#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace trivert {

class RecordReader;

// A buffered text file opened for writing. Text collects in a 512-byte buffer
// that reaches the file in whole pieces; every line ends with CR LF; no line
// is ever broken. An existing file is replaced: it is cut to length zero just
// before the first piece is written, or at close when nothing was.
class OutputChannel {
 public:
  explicit OutputChannel(Platform& platform);
  ~OutputChannel();

  // Opens `name` (as typed) for writing. `input` is the open input file, which
  // the name may not denote. Raises 52, 64, 68, 76 (name rules), 54 for KYBD:,
  // 55 when the name denotes the input, 75, 70, 67, 57 when the platform
  // refuses. Opens nothing and changes no file on failure.
  void open_replacing(const std::string& name, const RecordReader& input);

  // Append to the current line. Raise 52 when the channel is not open, and
  // the write-out failures: 61 "Disk full" (the file is closed and the channel
  // released first, the file keeping what the disk took), 57, 75.
  void write_text(std::string_view text);
  void end_line();

  // Writes out the buffer (cutting first when replace is still pending) and
  // closes. Not open afterwards, even when it raises (57, 61, 75). Does
  // nothing when not open.
  void close();
  bool is_open() const;

 private:
  struct State;
  Platform& platform_;
  std::unique_ptr<State> state_;
};

}  // namespace trivert
