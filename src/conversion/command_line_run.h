#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace trivert {

// The answers a command line gives, already judged.
struct ConversionRequest {
  std::string input;   // the shell's name; "-" is standard input
  std::string output;  // the shell's name; "-" is standard output
  // The extrusion offset; none for the polygon mode.
  std::optional<float> offset;
  // The declared object's name; empty keeps the scene's own "Name".
  std::string object_name;
};

// One conversion with its answers taken from the command line: the same
// conversion as the dialogue's (Conversion), without a screen, a question or
// a key wait. The files are opened by the names as given. A normal end
// writes nothing and exits 0. The failure the conversion reports ends it
// with one line on standard error and exit status 1:
//   trivert: NAME: MESSAGE          a failure of the input or the output
//   trivert: NAME:RECORD: MESSAGE   one that came from a record of the input
//   trivert: MESSAGE                one that concerns no file
// NAME is the name as given and RECORD the record's number, counted from 1.
// Raises nothing.
class CommandLineRun {
 public:
  explicit CommandLineRun(Platform& platform) : platform_(platform) {}

  // Converts and ends the process; never returns.
  [[noreturn]] void run(const ConversionRequest& request);

 private:
  Platform& platform_;
};

}  // namespace trivert
