#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "scene/corner_values.h"
#include "scene/mesh_writer.h"
#include "scene/output_channel.h"
#include "scene/recent_vertices.h"
#include "scene/scene_layout.h"

namespace trivert {

// Writes a binary STL file, every number little-endian: an 80-byte header
// holding the object's name (zero bytes after it; a blank before a name that
// begins "solid" in any case, so that no reader takes the file for text),
// the triangle count as 32 bits, then per triangle its unit normal and its
// three corners as 32-bit floats and a 16-bit attribute of 0. The corners
// are the singles nearest to the vertex texts (CornerValues); the normal is
// computed from them, by the right-hand rule over the corners' order, and is
// zero for a triangle without area. The header records have no place in the
// file. The count is known only at the end: close() writes the name and the
// count over the header (so the name may be set at any time before), and a
// count that cannot be written makes close() raise.
//
// Raises what OutputChannel raises; 54 "Bad file mode" when the output is a
// device or a FIFO (it cannot be written over): a path the shell gave is
// told by its kind before it is opened, so no reader is waited for, and
// anything else is let go unwritten once it opens as one; 6
// "Overflow" past 2^32 - 1 triangles; and what CornerValues raises.
class StlWriter : public MeshWriter {
 public:
  // `values` is borrowed and must outlive the writer.
  StlWriter(Platform& platform, const RecordSource& input, CornerValues& values);

  void create(const std::string& name) override;
  void create_as_given(const std::string& path) override;
  void give_up() override { channel_.give_up(); }
  void set_object_name(std::string_view name) override { object_name_ = name; }

  void copy_header_record(std::string_view /*text*/) override {}
  void begin_object() override {}
  void write_triangle(const Corner& a, const Corner& b, const Corner& c) override;
  void end_object() override {}
  std::uint64_t triangles_written() const override { return count_; }

  void close() override;
  bool is_open() const override { return channel_.is_open(); }

  static constexpr std::size_t kHeaderSize = 80;
  static constexpr std::size_t kTriangleSize = 50;

 private:
  using Point = std::array<float, 3>;
  void begin_file();
  const Point& point_of(const Corner& corner);
  std::string head() const;

  Platform& platform_;
  const RecordSource& input_;
  CornerValues& values_;
  OutputChannel channel_;
  std::string object_name_{scene_layout::kDefaultObjectName};
  RecentVertices<Point> recent_;
  std::uint32_t count_ = 0;
};

}  // namespace trivert
