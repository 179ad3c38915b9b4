#pragma once

#include "platform/standard_streams.h"

namespace trivert {

// Descriptors 0 and 1. Whether each is the console (a terminal) is found once,
// when this is constructed. Reads and writes ride over signals, except that a
// watched break (break_signal_posix.h) ends the wait for an input byte; a
// read error counts as the end of the input.
class PosixStandardStreams : public StandardStreams {
 public:
  PosixStandardStreams();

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
