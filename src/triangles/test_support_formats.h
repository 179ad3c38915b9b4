#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "input/record_reader.h"
#include "platform/memory_platform.h"
#include "scene/mesh_writer.h"
#include "scene/nearest_corner_values.h"
#include "scene/obj_writer.h"
#include "scene/stl_writer.h"

// For tests: runs a conversion mode over vertex records held in memory into
// a writer of a chosen format, and gives back the file it wrote.
namespace trivert::testing {

enum class Format { kObj, kStl };

class FormatRun {
 public:
  // The records go into in.vtx, one per line; the mode runs to the end of
  // the input, the writer is closed, and the output's bytes come back.
  std::string run(Format format, const std::string& records,
                  const std::function<void(RecordReader&, TriangleSink&)>& mode) {
    platform.file_system.add_file("/work/in.vtx", records);
    RecordReader reader(platform);
    reader.open("in.vtx");
    ObjWriter obj(platform, reader);
    StlWriter stl(platform, reader, singles);
    MeshWriter& writer = format == Format::kObj ? static_cast<MeshWriter&>(obj) : stl;
    writer.create("out");
    mode(reader, writer);
    writer.close();
    reader.close();
    return platform.file_system.content("/work/out");
  }

  MemoryPlatform platform;
  NearestCornerValues singles;
};

}  // namespace trivert::testing
