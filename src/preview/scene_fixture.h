#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "input/record_reader.h"
#include "input/vertex_text.h"
#include "platform/memory_platform.h"
#include "scene/scene_writer.h"

namespace trivert {

// Scenes for the preview's tests, written by the program's own scene writer,
// so that the preview is tested against the bytes trivert really writes.
// Tests only.

// The vertex text trivert makes of a vertex record such as "1 -2.5 0".
inline std::string vertex(std::string_view record) {
  std::string text;
  vertex_text_from_record(record, text);
  return text;
}

using Corners = std::array<std::string, 3>;

inline const std::vector<std::string> kSevenHeaders{
    "/* one */", "/* two */", "", "/* four */", "/* five */", "/* six */", "/* seven */"};

// The scene of these header records and triangles (vertex texts). With
// fewer than seven records it is, as trivert writes it then, those lines and
// the closing block alone.
inline std::string written_scene(const std::vector<std::string>& headers,
                                 const std::vector<Corners>& triangles) {
  MemoryPlatform platform;
  platform.file_system.add_folder("/work");
  RecordReader input(platform);
  SceneWriter writer(platform, input);
  writer.create("scene.inc");
  for (const std::string& record : headers) writer.copy_header_record(record);
  if (headers.size() >= 7) {
    writer.write_scene_header();
    for (const Corners& corners : triangles) {
      writer.write_triangle(corners[0], corners[1], corners[2]);
    }
  }
  writer.write_closing_block();
  writer.close();
  return platform.file_system.content("/work/scene.inc");
}

// A fan of triangles over the vertex records, as polygon mode makes it.
inline std::vector<Corners> fan(const std::vector<std::string>& records) {
  std::vector<Corners> triangles;
  for (std::size_t i = 2; i < records.size(); ++i) {
    triangles.push_back({vertex(records[0]), vertex(records[i - 1]), vertex(records[i])});
  }
  return triangles;
}

}  // namespace trivert
