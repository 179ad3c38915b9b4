#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scene/mesh_writer.h"
#include "scene/output_channel.h"
#include "scene/scene_layout.h"

namespace trivert {

// Writes the scene file: the header records, the scene header block, one
// five-line block per triangle and the closing block, every line through the
// output channel it owns. As a MeshWriter, begin_object is the scene header
// block and end_object the closing block; a corner is its vertex text. It only appends, keeps
// nothing of what it wrote and checks no calling order; every operation writes whole lines. Every
// operation raises what OutputChannel raises. The input reader is borrowed
// only so that the output name can be told apart from the input's.
class SceneWriter : public MeshWriter {
 public:
  SceneWriter(Platform& platform, const RecordSource& input);

  // The console that shows SCRN: and CONS: (OutputChannel::attach_console).
  void attach_console(SceneConsole& console) { channel_.attach_console(console); }

  // Opens the output file by the name as typed, replacing an existing file.
  void create(const std::string& name) override;
  // The same for a name the shell gave (OutputChannel::open_as_given).
  void create_as_given(const std::string& path) override;
  void give_up() override { channel_.give_up(); }
  // The name the scene header declares the object under, "Name" unless set;
  // written as it is, so the caller judges it (scene_layout::is_object_name).
  void set_object_name(std::string_view name) override { object_name_ = name; }
  // One line holding the record exactly as read; an empty record gives an
  // empty line.
  void copy_header_record(std::string_view text) override;
  void write_scene_header();
  // One triangle block with the vertex texts a, b, c in that order; a longer
  // vertex text makes its corner line longer, nothing is cut.
  void write_triangle(std::string_view a, std::string_view b, std::string_view c);
  void write_closing_block();

  void begin_object() override { write_scene_header(); }
  void write_triangle(const Corner& a, const Corner& b, const Corner& c) override {
    write_triangle(a.text, b.text, c.text);
    ++triangles_;
  }
  void end_object() override { write_closing_block(); }
  std::uint64_t triangles_written() const override { return triangles_; }

  void close() override;
  bool is_open() const override;

 private:
  const RecordSource& input_;
  OutputChannel channel_;
  std::string object_name_{scene_layout::kDefaultObjectName};
  std::uint64_t triangles_ = 0;
};

}  // namespace trivert
