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

 private:
  bool input_console_;
  bool output_console_;
};

}  // namespace trivert
