#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "failures/closable_file.h"
#include "scene/triangle_sink.h"

namespace trivert {

// The output of a conversion in one format (scene, OBJ, STL): the
// conversion opens it, copies the header records, begins the object, lets
// one mode write the triangles, ends the object and closes. Every format
// takes the same calls in the same order and checks none of it; a format
// with no place for something (STL for the header records) passes it by.
// Every operation raises what the format's writer raises (OutputChannel's
// failures, and its own), as a RunFailure.
class MeshWriter : public TriangleSink, public ClosableFile {
 public:
  // Opens the output by the name as typed in the dialogue, replacing an
  // existing file (OutputChannel::open_replacing).
  virtual void create(const std::string& name) = 0;
  // The same for a name the shell gave (OutputChannel::open_as_given).
  virtual void create_as_given(const std::string& path) = 0;
  // The output is not to replace an old one (OutputChannel::give_up): a
  // file being replaced whole is left as it was at close.
  virtual void give_up() = 0;
  // The object's name, "Name" unless set; the caller judges it
  // (scene_layout::is_object_name).
  virtual void set_object_name(std::string_view name) = 0;

  // One header record of the input, exactly as read.
  virtual void copy_header_record(std::string_view text) = 0;
  // What stands between the header records and the first triangle.
  virtual void begin_object() = 0;
  // What follows the last triangle.
  virtual void end_object() = 0;
  // How many triangles were written so that a conversion that wrote none
  // can say so; counted by the writer, which sees each one anyway.
  virtual std::uint64_t triangles_written() const = 0;
};

}  // namespace trivert
