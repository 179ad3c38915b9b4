#pragma once

#include <string>
#include <string_view>

#include "failures/closable_file.h"
#include "scene/output_channel.h"

namespace trivert {

// Writes the scene file: the header records, the scene header block, one
// five-line block per triangle and the closing block, every line through the
// output channel. It only appends and checks no calling order. Every
// operation raises what OutputChannel raises.
class SceneWriter : public ClosableFile {
 public:
  SceneWriter(Platform& platform, const RecordReader& input);

  void create(const std::string& name);
  void copy_header_record(std::string_view text);
  void write_scene_header();
  void write_triangle(std::string_view a, std::string_view b, std::string_view c);
  void write_closing_block();

  void close() override;
  bool is_open() const override;

 private:
  const RecordReader& input_;
  OutputChannel channel_;
};

}  // namespace trivert
