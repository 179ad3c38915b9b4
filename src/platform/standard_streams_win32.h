#pragma once

#include "platform/standard_streams.h"

namespace trivert {

// The standard handles. Whether input and output are the console is found
// once, when this is constructed: a character device that answers
// GetConsoleMode (the NUL device is a character device, but no console).
// Bytes go both ways unchanged, with no line-end translation. A watched
// break (console_events_win32.h) ends the wait for an input byte from a
// pipe; a read error counts as the end of the input. Raises nothing; a
// write that fails is dropped.
class Win32StandardStreams : public StandardStreams {
 public:
  Win32StandardStreams();

  bool input_is_console() const override { return input_console_; }
  bool output_is_console() const override { return output_console_; }
  PlatformError output_error() const override { return output_error_; }
  // A standard output the process was started without.
  bool output_closed() const override { return !has_output_; }
  ByteRead read_input_byte() override;
  void write_output(std::string_view bytes) override;
  void write_error(std::string_view bytes) override;

 private:
  bool wait_for_pipe();

  void* input_;
  void* output_;
  void* error_;
  bool input_console_;
  bool output_console_;
  bool has_output_;
  PlatformError output_error_ = PlatformError::kNone;
  bool input_pipe_;
};

// Whether the handle is a console (input or screen buffer).
bool is_console_handle(void* handle);

}  // namespace trivert
