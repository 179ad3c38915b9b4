#include "triangles/outline_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "scene/test_support_mesh.h"
#include "triangles/test_support_formats.h"

namespace trivert {
namespace {

using testing::Format;
using testing::FormatRun;

// Keeps the triangles as the sink gets them.
class KeptTriangles : public TriangleSink {
 public:
  void write_triangle(const Corner& a, const Corner& b, const Corner& c) override {
    texts.push_back({std::string(a.text), std::string(b.text), std::string(c.text)});
  }
  void hold_corners(std::uint64_t count) override { held = count; }

  std::vector<std::array<std::string, 3>> texts;
  std::uint64_t held = 0;
};

class KeptWarnings : public WarningSink {
 public:
  void warn(Warning warning) override { kept.push_back(warning); }
  std::vector<Warning> kept;
};

struct Filled {
  int code = 0;  // the failure that stopped the filling; 0 at the end of the input
  std::uint64_t record = 0;
  KeptTriangles triangles;
  KeptWarnings warnings;
};

Filled fill(const std::string& records) {
  MemoryPlatform platform;
  platform.file_system.add_file("/work/in.vtx", records);
  RecordReader reader(platform);
  reader.open("in.vtx");
  Filled filled;
  try {
    run_outline_fill(reader, filled.triangles, filled.warnings);
  } catch (const RunFailure& failure) {
    filled.code = failure.code();
    filled.record = reader.record_place().line;
  }
  return filled;
}

// Each corner is a vertex of the list by its place, with the fan's text; the
// L's six corners give four triangles, written only once the input ended.
TEST(OutlineFill, WritesTheFansVertexTextsAfterTheLastRecord) {
  const Filled filled = fill("0 0 0\n2 0 0\n2 1 0\n1 1 0\n1 2 0\n-.5 2 0\n");
  EXPECT_EQ(filled.code, 0);
  EXPECT_EQ(filled.triangles.held, 6u);
  ASSERT_EQ(filled.triangles.texts.size(), 4u);
  bool saw_tidied = false;
  for (const auto& triangle : filled.triangles.texts) {
    for (const std::string& text : triangle) {
      EXPECT_EQ(text.size(), 34u) << text;
      saw_tidied = saw_tidied || text.starts_with("-0.5      ");
    }
  }
  EXPECT_TRUE(saw_tidied);
  EXPECT_TRUE(filled.warnings.kept.empty());
}

// A coordinate must be a number read whole, however long; the failure names
// the record it stands in, and nothing is written.
TEST(OutlineFill, ACoordinateThatIsNoNumberStopsAtItsRecord) {
  const std::string long_number = "0." + std::string(300, '0') + "1";
  EXPECT_EQ(fill("0 0 0\n1 0 0\n" + long_number + " 1 0\n").code, 0);
  const Filled letter = fill("0 0 0\n1 O 0\n1 1 0\n");
  EXPECT_EQ(letter.code, code::kTypeMismatch);
  EXPECT_EQ(letter.record, 2u);
  EXPECT_TRUE(letter.triangles.texts.empty());
  EXPECT_EQ(fill("0 0 0\n1 1e999 0\n1 1 0\n").code, code::kOverflow);
}

// A bow-tie is warned of by the records of its two crossing edges, and is
// still written as well as it can be.
TEST(OutlineFill, CrossingRingsAreWarnedOfByTheirRecords) {
  const Filled bow = fill("0 0 0\n2 2 0\n2 0 0\n0 2 0\n");
  ASSERT_EQ(bow.warnings.kept.size(), 1u);
  EXPECT_EQ(bow.warnings.kept[0].kind, WarningKind::kRingsCross);
  EXPECT_EQ(bow.warnings.kept[0].place.line, 1u);
  EXPECT_EQ(bow.warnings.kept[0].detail, "1-2 3-4");
}

// OBJ lists each corner once, however far apart its uses.
TEST(OutlineFill, ObjListsEachCornerOnce) {
  const auto mode = [](RecordReader& reader, TriangleSink& sink) {
    UnsaidWarnings unsaid;
    run_outline_fill(reader, sink, unsaid);
  };
  std::string comb = "0 0 0\n";
  for (int tooth = 0; tooth < 20; ++tooth) {
    const std::string x1 = std::to_string(2 * tooth + 1);
    const std::string x2 = std::to_string(2 * tooth + 2);
    comb += x1 + " 0 0\n" + x1 + " 5 0\n" + x2 + " 5 0\n" + x2 + " 0 0\n";
  }
  comb += "41 0 0\n41 -1 0\n0 -1 0\n";
  const testing::ObjFile obj = testing::read_obj(FormatRun().run(Format::kObj, comb, mode));
  EXPECT_EQ(obj.vertices.size(), 84u);
  EXPECT_EQ(obj.faces.size(), 82u);
}

}  // namespace
}  // namespace trivert
