#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/mesh_writer.h"
#include "scene/output_channel.h"
#include "scene/recent_vertices.h"
#include "scene/scene_layout.h"

namespace trivert {

// Writes a Wavefront OBJ file, every line ended by LF: each header record as
// a "#" comment made printable (bytes 32 to 126 as they are but "\", which
// is doubled; every other byte, control bytes and those above 126 alike, as
// "\xHH"), "o NAME" when the object begins, a "v" line the first time a
// vertex is used and an "f" line of 1-based indices per triangle. A "v" line
// holds the corner's three coordinates: each text without its padding blanks
// when it is of the form every reader takes (is_common_decimal), any other
// spelling the scanner reads (".5", "1D1", "&H10", "5!") as the shortest
// decimal of its value, a missing coordinate as 0; no other byte of a
// coordinate text reaches the file. A vertex is known again by its number
// within a small window (RecentVertices), or anywhere once the mode holds
// its corners (hold_corners), which takes memory for each of them. Raises
// what OutputChannel raises, and what read_coordinate_number raises for a
// coordinate that is no number (the command line refuses those earlier).
class ObjWriter : public MeshWriter {
 public:
  ObjWriter(Platform& platform, const RecordSource& input);

  void create(const std::string& name) override { channel_.open_replacing(name, input_); }
  void create_as_given(const std::string& path) override { channel_.open_as_given(path, input_); }
  void give_up() override { channel_.give_up(); }
  void set_object_name(std::string_view name) override { object_name_ = name; }

  void copy_header_record(std::string_view text) override;
  void begin_object() override;
  void write_triangle(const Corner& a, const Corner& b, const Corner& c) override;
  void hold_corners(std::uint64_t count) override;
  void end_object() override {}
  std::uint64_t triangles_written() const override { return triangles_; }

  void close() override { channel_.close(); }
  bool is_open() const override { return channel_.is_open(); }

 private:
  std::uint64_t index_of(const Corner& corner);
  std::uint64_t write_vertex(std::string_view text);
  void write_coordinate(std::string_view text);
  void write_number(std::uint64_t number);

  const RecordSource& input_;
  OutputChannel channel_;
  std::string object_name_{scene_layout::kDefaultObjectName};
  RecentVertices<std::uint64_t> recent_;
  // The index of each held corner, 0 until it is written.
  std::vector<std::uint64_t> held_;
  std::uint64_t vertices_ = 0;
  std::uint64_t triangles_ = 0;
};

}  // namespace trivert
