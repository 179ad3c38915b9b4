#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "preview/scene_reader.h"

namespace trivert {
namespace {

struct Read {
  std::vector<Triangle> triangles;
  std::optional<ReadStop> stop;
};

Read read_as(SourceFormat format, const std::string& bytes) {
  MemoryPlatform platform;
  platform.file_system.add_file("/work/m", bytes);
  OpenResult opened = platform.file_system.open_for_reading("m");
  const std::unique_ptr<TriangleSource> source = source_for(format, *opened.file);
  Read read;
  Triangle triangle{};
  while (source->next(triangle)) read.triangles.push_back(triangle);
  read.stop = source->stop();
  return read;
}

TEST(MeshReaders, TellTheFormatByTheExtension) {
  EXPECT_EQ(format_of("a/b.OBJ"), SourceFormat::kObj);
  EXPECT_EQ(format_of("model.stl"), SourceFormat::kStl);
  EXPECT_EQ(format_of("scene.inc"), SourceFormat::kScene);
  EXPECT_EQ(format_of("obj"), SourceFormat::kScene);
}

// Comments and other lines pass; faces name vertices from 1, or back from
// the last with negative numbers, with texture and normal parts after "/";
// a face of four corners is two triangles of a fan.
TEST(MeshReaders, ObjFacesOfEveryForm) {
  const Read read = read_as(SourceFormat::kObj,
                            "# made by hand\r\no Name\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0.5\n"
                            "vn 0 0 1\nf 1 2 3\nf -4/1/1 -2//1 -1\nf 1/1 2/2 3/3 4/4\n");
  EXPECT_FALSE(read.stop);
  const Point a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0.5};
  EXPECT_EQ(read.triangles, (std::vector<Triangle>{{a, b, c}, {a, c, d}, {a, b, c}, {a, c, d}}));
}

std::string little_endian(std::uint32_t bits) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xff);
  return bytes;
}

// Binary STL: the count, then the normal (not read), three corners and the
// attribute of each triangle, single precision.
TEST(MeshReaders, StlCornersAsTheyWereWritten) {
  std::string bytes = "solid made here" + std::string(65, '\0') + little_endian(1);
  bytes += std::string(12, '\0');
  for (float value : {0.0F, 0.0F, 0.0F, 0.1F, 0.0F, 0.0F, 0.0F, 2.5F, -1.0F}) {
    bytes += little_endian(std::bit_cast<std::uint32_t>(value));
  }
  bytes += std::string(2, '\0');
  const Read read = read_as(SourceFormat::kStl, bytes);
  EXPECT_FALSE(read.stop);
  ASSERT_EQ(read.triangles.size(), 1U);
  EXPECT_EQ(read.triangles[0][1][0], static_cast<double>(0.1F));
  EXPECT_EQ(read.triangles[0][2], (Point{0, 2.5, -1}));
}

}  // namespace
}  // namespace trivert
