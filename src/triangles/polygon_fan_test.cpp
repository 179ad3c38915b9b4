#include "triangles/polygon_fan.h"

#include <gtest/gtest.h>

#include "scene/test_support_mesh.h"
#include "triangles/test_support_formats.h"

namespace trivert {
namespace {

using testing::Format;
using testing::FormatRun;
using testing::Point;
using testing::Texts;

// A convex pentagon in the XY plane, counterclockwise, with a comment and
// an empty record on the way.
constexpr const char* kPentagon =
    "0 0 0\r\n2 0 0\r\n/* a comment\r\n2 1.5 0\r\n\r\n0.5 2 0\r\n-1 1 0\r\n";
const std::vector<Texts> kCorners{
    {"0", "0", "0"}, {"2", "0", "0"}, {"2", "1.5", "0"}, {"0.5", "2", "0"}, {"-1", "1", "0"}};
const std::vector<Point> kPoints{{0, 0, 0}, {2, 0, 0}, {2, 1.5F, 0}, {0.5F, 2, 0}, {-1, 1, 0}};

void fan(RecordReader& reader, TriangleSink& writer) { run_polygon_fan(reader, writer); }

TEST(PolygonFanFormats, ObjListsEachVertexOnceAndFansAroundTheFirst) {
  const testing::ObjFile obj = testing::read_obj(FormatRun().run(Format::kObj, kPentagon, fan));
  EXPECT_EQ(obj.vertices.size(), kCorners.size());
  const std::vector<std::array<Texts, 3>> expected{{kCorners[0], kCorners[1], kCorners[2]},
                                                   {kCorners[0], kCorners[2], kCorners[3]},
                                                   {kCorners[0], kCorners[3], kCorners[4]}};
  EXPECT_EQ(obj.triangles(), expected);
}

TEST(PolygonFanFormats, StlHoldsTheCornersAndTheirNormals) {
  const testing::StlFile stl = testing::read_stl(FormatRun().run(Format::kStl, kPentagon, fan));
  ASSERT_EQ(stl.count, 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::array<Point, 3> corners{kPoints[0], kPoints[i + 1], kPoints[i + 2]};
    EXPECT_EQ(stl.triangles[i].corners, corners) << i;
    EXPECT_EQ(stl.triangles[i].normal, (Point{0, 0, 1})) << i;
    EXPECT_EQ(stl.triangles[i].attribute, 0);
  }
}

// A polygon that repeats its first vertex at the end has as many vertices as
// records: the last is its own vertex, however alike the text.
TEST(PolygonFanFormats, AClosingRepeatOfTheFirstVertexIsAVertexOfItsOwn) {
  const testing::ObjFile obj =
      testing::read_obj(FormatRun().run(Format::kObj, "0 0 0\n1 0 0\n1 1 0\n0 0 0\n", fan));
  EXPECT_EQ(obj.vertices.size(), 4u);
  ASSERT_EQ(obj.faces.size(), 2u);
  EXPECT_EQ(obj.faces[1], (std::array<std::size_t, 3>{1, 3, 4}));
}

// The anchor is used by every triangle, so it stays known however long the fan.
TEST(PolygonFanFormats, ALongFanWritesNVerticesForNRecords) {
  std::string records;
  for (int i = 0; i < 200; ++i) records += std::to_string(i) + " " + std::to_string(i * i) + " 0\n";
  const testing::ObjFile obj = testing::read_obj(FormatRun().run(Format::kObj, records, fan));
  EXPECT_EQ(obj.vertices.size(), 200u);
  ASSERT_EQ(obj.faces.size(), 198u);
  for (std::size_t i = 0; i < obj.faces.size(); ++i) {
    EXPECT_EQ(obj.faces[i], (std::array<std::size_t, 3>{1, i + 2, i + 3}));
  }
}

}  // namespace
}  // namespace trivert
