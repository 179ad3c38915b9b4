#include "triangles/closed_solid.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "scene/test_support_mesh.h"
#include "triangles/test_support_formats.h"

namespace trivert {
namespace {

using testing::Format;
using testing::FormatRun;
using testing::Texts;

class NoWarnings : public WarningSink {
 public:
  void warn(Warning) override { ADD_FAILURE() << "a warning"; }
};

void solid(RecordReader& reader, TriangleSink& writer) {
  NoWarnings warnings;
  run_closed_solid(-1.5F, reader, writer, warnings);
}

// An L, a repeated corner and a closing corner: each corner of the solid is
// one OBJ vertex however far apart its uses, and the faces, by their
// indices, run every edge once each way.
TEST(ClosedSolidFormats, ObjListsEachCornerOnceAndEveryEdgeIsMatched) {
  const testing::ObjFile obj = testing::read_obj(FormatRun().run(
      Format::kObj, "0 0 0\n4 0 0\n4 0 0\n4 1 0\n1 1 0\n1 3 0\n0 3 0\n0 0 0\n", solid));
  ASSERT_EQ(obj.vertices.size(), 12u);
  const std::set<Texts> places(obj.vertices.begin(), obj.vertices.end());
  EXPECT_EQ(places.size(), 12u);
  EXPECT_EQ(places.count(Texts{"1", "3", "-1.5"}), 1u);
  // 6 walls and two caps of 4.
  ASSERT_EQ(obj.faces.size(), 20u);
  std::map<std::pair<std::size_t, std::size_t>, int> edges;
  for (const auto& face : obj.faces) {
    for (std::size_t k = 0; k < 3; ++k) ++edges[{face[k], face[(k + 1) % 3]}];
  }
  for (const auto& [edge, uses] : edges) {
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
  }
}

}  // namespace
}  // namespace trivert
