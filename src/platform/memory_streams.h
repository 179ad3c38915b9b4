#pragma once

#include <cstddef>
#include <string>

#include "platform/standard_streams.h"

namespace trivert {

// Standard input and output for tests: input from a string, output recorded.
// Both count as the console unless told otherwise.
class MemoryStreams : public StandardStreams {
 public:
  void redirect_input(std::string bytes) {
    input_ = std::move(bytes);
    input_console_ = false;
  }
  void redirect_output() { output_console_ = false; }
  // Writes to standard output are refused with this reason from now on.
  void refuse_output(PlatformError error) { output_refusal_ = error; }
  // Standard output was closed at the start: every write is refused.
  void close_output() {
    output_closed_ = true;
    output_refusal_ = PlatformError::kOther;
  }

  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }

  bool input_is_console() const override { return input_console_; }
  bool output_is_console() const override { return output_console_; }
  ByteRead read_input_byte() override {
    if (position_ >= input_.size()) return {ReadStatus::kClosed, 0};
    return {ReadStatus::kByte, static_cast<unsigned char>(input_[position_++])};
  }
  void write_output(std::string_view bytes) override {
    if (output_refusal_ == PlatformError::kNone) {
      output_.append(bytes);
    } else if (output_error_ == PlatformError::kNone) {
      output_error_ = output_refusal_;
    }
  }
  PlatformError output_error() const override { return output_error_; }
  bool output_closed() const override { return output_closed_; }
  void write_error(std::string_view bytes) override { errors_.append(bytes); }

 private:
  bool input_console_ = true;
  bool output_console_ = true;
  std::string input_;
  std::size_t position_ = 0;
  std::string output_;
  std::string errors_;
  PlatformError output_refusal_ = PlatformError::kNone;
  PlatformError output_error_ = PlatformError::kNone;
  bool output_closed_ = false;
};

}  // namespace trivert
