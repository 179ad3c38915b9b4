#pragma once

#include "platform/standard_streams.h"

namespace trivert {

// What becomes of a write to a pipe whose reader has gone: ignored, so that
// the dialogue can still close its files, or the system's default ending of
// the program, as for any command in a pipeline.
enum class BrokenPipe { kIgnored, kEndsTheProgram };

// Descriptors 0, 1 and 2. Whether the first two are the console (a terminal)
// is found once, when this is constructed. Reads and writes ride over
// signals, except that a watched break (break_signal_posix.h) ends the wait
// for an input byte; a read error counts as the end of the input.
class PosixStandardStreams : public StandardStreams {
 public:
  explicit PosixStandardStreams(BrokenPipe broken_pipe = BrokenPipe::kIgnored);

  bool input_is_console() const override { return input_console_; }
  bool output_is_console() const override { return output_console_; }
  ByteRead read_input_byte() override;
  void write_output(std::string_view bytes) override;
  void write_error(std::string_view bytes) override;
  PlatformError output_error() const override { return output_error_; }
  bool output_closed() const override { return output_closed_; }

  // Standard output and standard error, when closed, are held by /dev/null
  // (standard output opened for reading only, so that every write to it
  // fails), so that no file the program opens takes their numbers and is
  // written as one of them. Called before any file is opened.
  void hold_closed_streams();

 private:
  bool input_console_;
  bool output_console_;
  bool output_closed_ = false;
  PlatformError output_error_ = PlatformError::kNone;
};

}  // namespace trivert
