#pragma once

#include <functional>
#include <optional>

#include "conversion/conversion_request.h"
#include "failures/failure_trap.h"
#include "failures/run_failure.h"

namespace trivert {

class OffsetConsole;
class WarningSink;
class RecordSource;
class MeshWriter;

// The conversion itself, whichever way its answers come: the opening of both
// files, the seven header records, the object's beginning (the scene header
// block), the offset question of the walls and the solid, one conversion mode
// (which returns at the end of the input) and the closing sequence (the object's end,
// input closed, output closed), in whichever format the writer has. Once both files are open the
// first failure of any kind ends the conversion through the closing sequence. The dialogue and the
// command line both convert through this one object, so the scene bytes cannot differ between them.
//
// Which failure the ending must report is decided here, once: the failure
// that stopped the conversion, unless that was the ordinary end of the
// input; else the one after it (in the opening or the closing sequence), if
// any. A conversion cut short is therefore never a success. Raises nothing:
// every failure is given back, the internal ones too, and an allocation that
// fails outside the guard as the failure 7 "Out of memory".
class Conversion {
 public:
  // What the answers decide once both files are open.
  struct Mode {
    using Shape = trivert::Shape;
    Shape shape = Shape::kFan;
    // Asked for the offset once the object has begun, before the first
    // vertex record; set for the walls and the solid.
    OffsetConsole* offset = nullptr;
    // Where the shapes that warn put what they find; none says nothing.
    WarningSink* warnings = nullptr;
    // Whether the output of a conversion stopped by that failure (the end of
    // the input among them) is to take the old output's place; where it is
    // not, the writer is given up before the closing sequence. None keeps
    // every output.
    bool (*keeps_output)(const RunFailure&) = nullptr;
    // Every coordinate must be a number read whole (the formats that write
    // values): one that is not stops the conversion with the scanner's
    // failure, 13 or 6, at its record. The holding shapes always ask it.
    bool whole_numbers = false;
  };
  // Gets the answers, opens both files by them and tells the mode. What it
  // raises ends the conversion before it has begun.
  using Opening = std::function<Mode(RecordSource&, MeshWriter&)>;

  // Both are borrowed and must outlive the conversion.
  Conversion(RecordSource& reader, MeshWriter& writer) : reader_(reader), writer_(writer) {}

  // Everything up to the end of the closing sequence; gives the failure the
  // report must name, none after the ordinary end of the input.
  std::optional<RunFailure> converted(const Opening& opening);

 private:
  void convert(const Mode& mode);
  void copy_header(WarningSink& warnings);
  void run_mode(const Mode& mode, WarningSink& warnings);
  void close();

  RecordSource& reader_;
  MeshWriter& writer_;
  FailureTrap trap_;
};

}  // namespace trivert
