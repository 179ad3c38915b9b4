#pragma once

#include <span>
#include <string>
#include <string_view>

#include "conversion/conversion_request.h"
#include "platform/platform.h"

namespace trivert {

// What a command line with arguments asks for.
struct CommandLine {
  enum class Action { kHelp, kVersion, kConvert, kWrongUse };
  Action action = Action::kWrongUse;
  // The conversion, for kConvert.
  ConversionRequest request;
  // For kWrongUse: one line saying what is wrong, empty when nothing more
  // can be said than the usage.
  std::string wrong;
};

// Reads the arguments after the program's name: "--help" or "--version"
// alone; otherwise [--extrude OFFSET] [--name OBJECT] [--strict] INPUT OUTPUT, the
// options also as --extrude=OFFSET and --name=OBJECT, in any order before,
// between or after the names, and "--" ending the options. OFFSET is read
// by the offset question's own rules; OBJECT is a letter, then letters,
// digits or underscores, at most 255 of them. Raises nothing.
CommandLine read_command_line(std::span<const std::string_view> arguments);

// The command-line conversion, its outcome worded: the warning lines
// (warning_lines) on standard error, then the failure's one line
// (failure_line) and 1 after a failure; 1 too after any warning when the
// request is strict; else 0. OUTPUT "-" with standard output closed is
// refused before anything is opened.
int convert_from_command_line(const ConversionRequest& request, Platform& platform);

// Answers a command line with arguments: the usage on standard output and 0
// for --help, "trivert 2.0" and 0 for --version, the conversion for a
// conversion's arguments (CommandLineRun: nothing and 0, or its failure line
// and 1), and for a wrong use the line saying what is wrong, the synopsis
// and the pointer to --help on standard error and 2; an argument with a
// character the system could not give as 8-bit text is a wrong use. Every
// outside text a message shows goes through shown_text. Writes through the
// platform's standard streams, byte for byte. When a write to standard
// output was lost, "trivert: standard output: MESSAGE" ("trivert: standard
// output is closed" when it was closed from the start) follows on standard
// error and the status is 1 where it was 0. Returns the exit status.
int answer_arguments(const ProgramArguments& arguments, Platform& platform);

}  // namespace trivert
