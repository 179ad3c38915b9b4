#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "failures/run_failure.h"
#include "failures/warnings.h"
#include "input/file_name.h"
#include "input/record_source.h"
#include "platform/platform.h"

namespace trivert {

// Reads the vertex list file one input record at a time: records end at a
// carriage return (with the line feed behind it) or a comma, a record that
// begins with a double quote runs to the next double quote, and the first
// Ctrl-Z of a disk file ends its data. There is no end test: the end shows
// only when a record is asked for past the last one.
class RecordReader final : public RecordSource {
 public:
  explicit RecordReader(Platform& platform);
  ~RecordReader() override;

  // Resolves the typed name and opens it for reading. Raises the name
  // failures of resolve_name, 54 for SCRN:/CONS:/LPTn:, 68 for PIPE:/COMn: and
  // for KYBD: without a keyboard, 76, 75, 70, 57 or 53 when the platform
  // refuses, 7 when there is no memory for the record storage, 57 when a
  // device refuses raw mode, and 55 when the reader is already open. A break
  // while the platform waits for a FIFO's writer raises the internal failure
  // kBreak. Leaves the reader as it was on failure.
  void open(const std::string& name);

  // Opens a name the shell gave, as it is: no name rules, no device words,
  // and "-" is standard input, which is a device whatever it comes from.
  // Raises 55 when already open, 68 when standard input cannot be had, the
  // platform refusals as open() does, 57 when a device refuses raw mode and 7
  // when there is no memory for the record storage. Leaves the reader as it
  // was on failure.
  void open_as_given(const std::string& path) override;

  // The next record, or none at the end of the input. The text is the
  // reader's own and stays valid until the next call (closing leaves it too).
  // Raises 5 when the raw text passes 32,766 characters, 52 when not open,
  // and the read failures (70/75 for a disk file, 57 for a device or a
  // keyboard that is gone); after a failure or at the end the previously
  // returned text is unchanged.
  const std::string* next_record() override;

  // The ordinary end of a conversion: 62 "Input past end of file", raised by
  // the reader itself (is_end_of_input holds for it).
  static RunFailure end_of_input();

  // The number of the record read last, counted from 1 since the opening;
  // after a failed read, the number of the record the read was for.
  std::uint64_t record_number() const override;

  // Where the record read last starts: right after the comma or the line end
  // that ended the record before it (a record at a line's start is at column
  // 1, its leading blanks its own). After a failed read, where the record the
  // read was for starts.
  TextPosition record_place() const override;

  // Whether a comma ended the record read last, and whether one ended the
  // record before it, so that the record read last follows a comma.
  bool ends_at_comma() const override;
  bool follows_comma() const override;

  // From now on, says once (WarningKind::kLoneLineFeeds, at its record) when
  // a line feed alone ends nothing because the input's first line end was a
  // carriage return. The sink is borrowed; nullptr says nothing again.
  void watch_line_ends(WarningSink* sink) override;

  // Releases the file; nothing is written. Does nothing when not open. A
  // platform failure is raised after the reader has closed (70/75, 57).
  void close() override;
  bool is_open() const override;

  // While open: the resolved name (empty for KYBD:), and the identity of the
  // open file (none for the keyboard). Both are cleared by close().
  const std::string& resolved_name() const override;
  std::optional<FileIdentity> identity() const override;

 private:
  struct State;
  void refuse_when_open() const;
  void open_device_word(DeviceWord device);
  void open_system_device(DeviceWord device);
  void attach_opened(std::unique_ptr<File> file, std::string resolved);

  Platform& platform_;
  std::unique_ptr<State> state_;
};

// The ordinary end of a conversion: the reader found no input left (62
// raised by the reader itself, not by an answer that ran out).
bool is_end_of_input(const RunFailure& failure);

}  // namespace trivert
