#include "triangles/z_extrusion.h"

#include <gtest/gtest.h>

#include "scene/test_support_mesh.h"
#include "triangles/test_support_formats.h"

namespace trivert {
namespace {

using testing::Format;
using testing::FormatRun;
using testing::Point;
using testing::Texts;

// Two walls of an outline turning left, raised by 2.
constexpr const char* kOutline = "0 0 0\n1 0 0\n1 1 0\n";
void walls(RecordReader& reader, TriangleSink& writer) { run_z_extrusion(2.0F, reader, writer); }

// The command line's walls take a plain Z's value from the checks' reading
// rather than the scanner's reading of the padded text; every corner must
// come out the same as the dialogue's. Signs, a point first, a minus zero,
// long texts and texts that are no plain decimal, repeated to meet the
// last-Z memory.
TEST(ZExtrusionFormats, CheckedWallsMakeTheDialoguesCorners) {
  const std::string records =
      "0 0 -.5\n1 0 .25\n1 1 -0\n0 1 +3\n0 2 +3\n2 2 12345678.5\n3 3 0.1\n"
      "4 4 123456789.123456789\n5 5 1e3\n6 6 &H10\n7 7 2.5#\n8 8 -7.25\n9 9 -7.25\n"
      "1 9 .337006\n2 9 44.722607\n3 9 000000000001.5\n";
  const std::string unchecked = FormatRun().run(Format::kObj, records, walls);
  const std::string checked =
      FormatRun().run(Format::kObj, records, [](RecordReader& reader, TriangleSink& writer) {
        UnsaidWarnings warnings;
        run_z_extrusion(2.0F, reader, writer, &warnings);
      });
  EXPECT_EQ(checked, unchecked);
  EXPECT_NE(unchecked.find("-0.5"), std::string::npos);
}

TEST(ZExtrusionFormats, ObjListsEachBottomAndTopOnce) {
  const testing::ObjFile obj = testing::read_obj(FormatRun().run(Format::kObj, kOutline, walls));
  EXPECT_EQ(obj.vertices.size(), 6u);
  const Texts b1{"0", "0", "0"}, b2{"1", "0", "0"}, b3{"1", "1", "0"};
  const Texts t1{"0", "0", "2"}, t2{"1", "0", "2"}, t3{"1", "1", "2"};
  const std::vector<std::array<Texts, 3>> expected{
      {b1, b2, t1}, {b2, t2, t1}, {b2, b3, t2}, {b3, t3, t2}};
  EXPECT_EQ(obj.triangles(), expected);
}

TEST(ZExtrusionFormats, StlWallsFaceOutOfALeftTurningOutline) {
  const testing::StlFile stl = testing::read_stl(FormatRun().run(Format::kStl, kOutline, walls));
  const Point b1{0, 0, 0}, b2{1, 0, 0}, b3{1, 1, 0};
  const Point t1{0, 0, 2}, t2{1, 0, 2}, t3{1, 1, 2};
  const std::vector<std::array<Point, 3>> corners{
      {b1, b2, t1}, {b2, t2, t1}, {b2, b3, t2}, {b3, t3, t2}};
  const std::vector<Point> normals{{0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {1, 0, 0}};
  ASSERT_EQ(stl.count, 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(stl.triangles[i].corners, corners[i]) << i;
    EXPECT_EQ(stl.triangles[i].normal, normals[i]) << i;
  }
}

}  // namespace
}  // namespace trivert
