#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "failures/closable_file.h"
#include "failures/warnings.h"
#include "platform/file.h"

namespace trivert {

// Where a conversion takes its input records from: the seven header records,
// then the vertex records, one at a time, until the end of the input. The
// vertex list (RecordReader) and the plain point list (PointListReader) are
// read by rules of their own, and both hand out records that the header
// copying and the modes take alike. Every operation raises what the reader
// behind it raises, as a RunFailure.
class RecordSource : public ClosableFile {
 public:
  // Opens a name the shell gave, as it is; "-" is standard input.
  virtual void open_as_given(const std::string& path) = 0;

  // The next record, or none at the end of the input. The text is the
  // source's own and stays valid until the next call.
  virtual const std::string* next_record() = 0;
  // The next record where the input must still hold one (the header); raises
  // the ordinary end (RecordReader::end_of_input) at the end.
  const std::string& read_record();

  // The number that names the record read last in messages.
  virtual std::uint64_t record_number() const = 0;
  // Where the record read last starts in the input, for the messages that
  // name a place.
  virtual TextPosition record_place() const = 0;
  // Whether a comma ended the record read last, and whether one ended the
  // record before it.
  virtual bool ends_at_comma() const = 0;
  virtual bool follows_comma() const = 0;
  // Where a line feed alone that ends nothing is said, for the sources that
  // have such line ends; nullptr says nothing.
  virtual void watch_line_ends(WarningSink* sink) = 0;

  // While open: the resolved name (empty for a name no rules shaped), and
  // the identity of the open file, so that the output is told apart from it.
  virtual const std::string& resolved_name() const = 0;
  virtual std::optional<FileIdentity> identity() const = 0;
};

}  // namespace trivert
