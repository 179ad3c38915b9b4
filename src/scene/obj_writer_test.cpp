/*
 * Runs the writer against an in-memory file system and compares the file's bytes, or the mesh read
 * back from them. The fixture opens the output before each test. Tests that read the output close
 * the writer first, because short text stays in the channel's buffer until then. The last test
 * repeats one run on a disk too small for it.
 */
#include "scene/obj_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "failures/run_failure.h"
#include "failures/test_support_failure.h"
#include "input/record_reader.h"
#include "platform/memory_platform.h"
#include "scene/test_support_mesh.h"

namespace trivert {
namespace {

class ObjWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { writer.create("out.obj"); }
  std::string output() { return files.content("/work/out.obj"); }

  // The order of these members matters: the reader and the writer are built from the platform, and
  // the writer also refers to the reader.
  MemoryPlatform platform;
  MemoryFileSystem& files = platform.file_system;
  RecordReader input{platform};
  ObjWriter writer{platform, input};
};

TEST_F(ObjWriterTest, HeaderRecordsBecomeCommentsThatShowEveryByte) {
  struct Case {
    std::string record;
    std::string line;
  };
  const Case cases[] = {
      {"TRIVERT vertex list", "# TRIVERT vertex list\n"},
      {"", "#\n"},
      {"a\tb\x01\x1b[2J", "# a\\x09b\\x01\\x1B[2J\n"},  // no control byte reaches a viewer
      {"caf\xE9 \x7F", "# caf\\xE9 \\x7F\n"},
      {"C:\\cad\\x41", "# C:\\\\cad\\\\x41\n"},  // a backslash cannot start a false escape
  };
  // All records go into one file, so the expected text grows along with it and is compared once
  // after closing.
  std::string expected;
  for (const Case& c : cases) {
    writer.copy_header_record(c.record);
    expected += c.line;
  }
  writer.set_object_name("Walls_2");
  writer.begin_object();
  writer.end_object();
  writer.close();
  EXPECT_EQ(output(), expected + "o Walls_2\n");
}

TEST_F(ObjWriterTest, AVertexLineDropsThePaddingAndFillsAMissingCoordinate) {
  writer.write_triangle({"1.5         -2           3        ", 0}, {"7         ", 1}, {"    ", 2});
  writer.close();
  EXPECT_EQ(output(), "v 1.5 -2 3\nv 7 0 0\nv 0 0 0\nf 1 2 3\n");
}

// The mode's numbers decide what is one vertex, not the texts: equal texts
// under two numbers are two vertices.
TEST_F(ObjWriterTest, VerticesAreToldApartByTheirNumbers) {
  writer.write_triangle({"0  0  0", 0}, {"1  0  0", 1}, {"0  0  0", 2});
  // The first triangle gave numbers 0, 1 and 2 the indices 1, 2 and 3, so numbers 1, 2 and 0 must
  // come back as 2, 3 and 1.
  writer.write_triangle({"1  0  0", 1}, {"0  0  0", 2}, {"0  0  0", 0});
  writer.close();
  const testing::ObjFile obj = testing::read_obj(output());
  EXPECT_EQ(obj.vertices.size(), 3u);
  EXPECT_EQ(obj.faces[1], (std::array<std::size_t, 3>{2, 3, 1}));
}

// A held corner is found again however many others came between.
TEST_F(ObjWriterTest, HeldCornersAreOneVertexEachHoweverFarApart) {
  writer.hold_corners(100);
  // Numbers 0 and 99 recur in every round while the others move on. Number 99 is first written as
  // 9 9 9; the last round names it again with another text, and its index is still reused.
  for (std::uint64_t k = 1; k + 1 < 100; ++k) {
    const std::string b = std::to_string(k) + "  0  0";
    const std::string c = std::to_string(k + 1) + "  1  0";
    writer.write_triangle({"0  0  0", 0}, {b, k}, {c, k + 1});
    writer.write_triangle({"9  9  9", 99}, {c, k + 1}, {b, k});
  }
  writer.close();
  const testing::ObjFile obj = testing::read_obj(output());
  EXPECT_EQ(obj.vertices.size(), 100u);
}

// A fan of 99 triangles, then close.
void write_fan(MeshWriter& writer) {
  writer.copy_header_record("header");
  writer.begin_object();
  for (std::uint64_t k = 1; k < 100; ++k) {
    writer.write_triangle({"0  0  0", 0}, {std::to_string(k) + "  0  0", k},
                          {std::to_string(k + 1) + "  0  0", k + 1});
  }
  writer.close();
}

TEST_F(ObjWriterTest, AFullDiskKeepsWhatTheDiskTookAndRaises) {
  write_fan(writer);
  const std::string complete = output();
  // More than two full pieces of 512 bytes, so the small disk below fills while triangles are
  // still being written, not at close.
  ASSERT_GT(complete.size(), 1500u);

  MemoryPlatform small;
  small.file_system.set_free_space(1000);
  RecordReader reader(small);
  ObjWriter full(small, reader);
  full.create("out.obj");
  EXPECT_EQ(testing::failure_code([&] { write_fan(full); }), code::kDiskFull);
  EXPECT_FALSE(full.is_open());
  // The first piece fits whole and the second only for its first 488 bytes, which makes 1000.
  EXPECT_EQ(small.file_system.content("/work/out.obj"), complete.substr(0, 1000));
}

}  // namespace
}  // namespace trivert
