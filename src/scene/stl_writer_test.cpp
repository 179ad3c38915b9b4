/*
 * Writes small meshes through StlWriter into an in-memory file system, then checks the bytes with
 * read_stl, which shares no code with the writer. The fixture supplies a fresh platform and writer
 * for each test, and output() fetches the file as it stands at that moment. Successful runs go
 * create, triangles, close; the failing ones also check the error code and that the writer ends up
 * closed.
 */
#include "scene/stl_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "failures/run_failure.h"
#include "failures/test_support_failure.h"
#include "input/record_reader.h"
#include "platform/memory_platform.h"
#include "scene/test_support_mesh.h"

namespace trivert {
namespace {

using testing::Point;

// Vertex texts of plain decimals, read here without the program's scanner.
class PlainValues : public CornerValues {
 public:
  std::array<float, 3> values_of(std::string_view vertex_text) override {
    const std::string text(vertex_text);
    char* at = nullptr;
    std::array<float, 3> values{};
    // Each call leaves `at` just past the number it read, so the next starts there. The copy into
    // `text` supplies the terminating zero that strtof needs and a string_view does not promise.
    values[0] = std::strtof(text.c_str(), &at);
    values[1] = std::strtof(at, &at);
    values[2] = std::strtof(at, &at);
    return values;
  }
};

using testing::failure_code;

class StlWriterTest : public ::testing::Test {
 protected:
  std::string output() { return files.content("/work/out.stl"); }

  // Declaration order matters: members are built top to bottom, and the writer takes references to
  // the three objects above it.
  MemoryPlatform platform;
  MemoryFileSystem& files = platform.file_system;
  RecordReader input{platform};
  PlainValues values;
  StlWriter writer{platform, input, values};
};

TEST_F(StlWriterTest, TheHeaderNamesTheObjectAndTheCountIsWrittenAtClose) {
  writer.create("out.stl");
  writer.copy_header_record("no place for this");
  writer.begin_object();
  writer.write_triangle({"0 0 0", 0}, {"1 0 0", 1}, {"0 1 0", 2});
  writer.write_triangle({"0 0 0", 0}, {"0 1 0", 2}, {"-1 0 0", 3});
  // Before close the file holds no count yet: nothing has gone out.
  EXPECT_EQ(output(), "");
  writer.set_object_name("Bracket_7");  // still in time: the header is written again
  writer.end_object();
  writer.close();
  const testing::StlFile stl = testing::read_stl(output());
  // 9 characters and 71 zero bytes fill the 80-byte header.
  EXPECT_EQ(stl.header, "Bracket_7" + std::string(71, '\0'));
  EXPECT_EQ(stl.count, 2u);
  EXPECT_EQ(stl.triangles[1].corners, (std::array<Point, 3>{{{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}}}));
  EXPECT_FALSE(writer.is_open());
}

TEST_F(StlWriterTest, ANameThatBeginsLikeTextIsSetOffByABlank) {
  writer.set_object_name("SOLIDS");
  writer.create("out.stl");
  writer.close();
  const testing::StlFile stl = testing::read_stl(output());
  // The explicit length 8 keeps the trailing zero byte in the expected string: one blank, six
  // letters, one zero.
  EXPECT_EQ(stl.header.substr(0, 8), std::string(" SOLIDS\0", 8));
  EXPECT_EQ(stl.count, 0u);
}

TEST_F(StlWriterTest, ATriangleWithoutAreaHasAZeroNormal) {
  writer.create("out.stl");
  writer.write_triangle({"0 0 0", 0}, {"1 1 1", 1}, {"3 3 3", 2});  // on one line
  writer.write_triangle({"2 5 1", 3}, {"2 5 1", 4}, {"4 0 1", 5});  // two corners alike
  // The edges from the first corner are (0,0,3) and (0,4,0); their cross product is (-12,0,0),
  // which divided by its length 12 gives (-1,0,0).
  writer.write_triangle({"0 0 0", 0}, {"0 0 3", 6}, {"0 4 0", 7});  // a 3-4-5 right angle
  writer.close();
  const testing::StlFile stl = testing::read_stl(output());
  ASSERT_EQ(stl.count, 3u);
  EXPECT_EQ(stl.triangles[0].normal, (Point{0, 0, 0}));
  EXPECT_EQ(stl.triangles[1].normal, (Point{0, 0, 0}));
  EXPECT_EQ(stl.triangles[2].normal, (Point{-1, 0, 0}));
}

// A fan of 99 triangles, then close.
void write_fan(MeshWriter& writer) {
  writer.begin_object();
  for (std::uint64_t k = 1; k < 100; ++k) {
    // The temporary strings live until the call returns, which is as long as the views in the
    // corners need them.
    writer.write_triangle({"0 0 0", 0}, {std::to_string(k) + " 0 0", k},
                          {std::to_string(k + 1) + " 1 0", k + 1});
  }
  writer.close();
}

TEST_F(StlWriterTest, AFullDiskKeepsWhatTheDiskTookAndRaises) {
  writer.create("out.stl");
  write_fan(writer);
  const std::string complete = output();
  ASSERT_EQ(complete.size(), 84u + 99 * 50);

  MemoryPlatform small;
  // The whole file takes 5034 bytes, so space runs out 16 bytes into the 39th triangle: 84 + 38 *
  // 50 = 1984.
  small.file_system.set_free_space(2000);
  RecordReader reader(small);
  StlWriter full(small, reader, values);
  full.create("out.stl");
  EXPECT_EQ(failure_code([&] { write_fan(full); }), code::kDiskFull);
  EXPECT_FALSE(full.is_open());
  // The count was never written: what the file holds is what the disk took.
  std::string kept = complete.substr(0, 2000);
  // Bytes 80 to 83 hold the zero count that create() put in the first header.
  kept.replace(80, 4, std::string(4, '\0'));
  EXPECT_EQ(small.file_system.content("/work/out.stl"), kept);
}

TEST_F(StlWriterTest, ACountThatCannotBeWrittenIsAFailure) {
  writer.create("out.stl");
  writer.write_triangle({"0 0 0", 0}, {"1 0 0", 1}, {"0 1 0", 2});
  files.fail_writes_at(PlatformError::kIo);
  EXPECT_EQ(failure_code([&] { writer.close(); }), code::kDeviceIoError);
  EXPECT_FALSE(writer.is_open());
  EXPECT_EQ(files.open_files(), 0);
  // Everything else reached the file; only the count is missing.
  EXPECT_EQ(output().size(), 84u + 50);
  EXPECT_EQ(testing::little_u32(output(), 80), 0u);
}

TEST_F(StlWriterTest, ADeviceIsRefusedForItCannotBeWrittenOver) {
  EXPECT_EQ(failure_code([&] { writer.create_as_given("-"); }), code::kBadFileMode);
  EXPECT_FALSE(writer.is_open());
  // The check for a rewritable output comes before the header is written, so not even that reaches
  // standard output.
  EXPECT_EQ(files.standard_output, "");
  files.add_device("/work/printer");
  EXPECT_EQ(failure_code([&] { writer.create_as_given("printer"); }), code::kBadFileMode);
}

TEST_F(StlWriterTest, AnExistingFileIsReplaced) {
  // Far longer than the 134 bytes written next, so any leftover tail would fail read_stl's size
  // check.
  files.add_file("/work/out.stl", std::string(10000, 'x'));
  writer.create("out.stl");
  writer.write_triangle({"0 0 0", 0}, {"1 0 0", 1}, {"0 1 0", 2});
  writer.close();
  EXPECT_EQ(testing::read_stl(output()).count, 1u);
}

}  // namespace
}  // namespace trivert
