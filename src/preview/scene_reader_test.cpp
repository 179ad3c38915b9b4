#include "preview/scene_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "platform/test_case_label.h"
#include "preview/scene_fixture.h"
#include "preview/scene_lines.h"
#include "scene/scene_layout.h"

namespace trivert {
namespace {

using Kind = ReadStop::Kind;

const std::vector<std::string> kSquare{"0 0 0", "4 0 0", "4 4 0", "0 4 0"};

// Everything one reading gave.
struct Reading {
  bool is_scene = false;
  std::vector<Triangle> triangles;
  std::optional<ReadStop> stop;
  std::string first_line;
};

Reading read_scene(const std::string& bytes) {
  MemoryPlatform platform;
  platform.file_system.add_file("/work/s.inc", bytes);
  OpenResult opened = platform.file_system.open_for_reading("s.inc");
  const std::unique_ptr<TriangleSource> source = scene_source(*opened.file);
  Reading reading;
  Triangle triangle;
  while (source->next(triangle)) reading.triangles.push_back(triangle);
  reading.stop = source->stop();
  reading.is_scene = !reading.stop || reading.stop->kind != Kind::kNotAScene;
  reading.first_line = source->first_line();
  return reading;
}

std::string with_lf_only(std::string bytes) {
  std::erase(bytes, '\r');
  return bytes;
}

TEST(SceneReader, ReadsEveryTriangleOfAWrittenScene) {
  const std::vector<Corners> triangles{
      {vertex("0 0 0"), vertex("4 0 0"), vertex("4 4 0")},
      {vertex("1.234568E+08 -.5"), vertex(""), "1           2            2.5      "}};
  for (const std::string& bytes : {written_scene(kSevenHeaders, triangles),
                                   with_lf_only(written_scene(kSevenHeaders, triangles))}) {
    const Reading reading = read_scene(bytes);
    ASSERT_TRUE(reading.is_scene);
    EXPECT_FALSE(reading.stop) << reading.stop->reason;
    ASSERT_EQ(reading.triangles.size(), 2U);
    EXPECT_EQ(reading.triangles[0], (Triangle{{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}}));
    EXPECT_EQ(reading.triangles[1], (Triangle{{{1.234568e8, -0.5, 0}, {0, 0, 0}, {1, 2, 2.5}}}));
    EXPECT_EQ(reading.first_line, "/* one */");
  }
}

// Header records are copied as they are: one may hold line ends, lines of the
// layout, even a whole declaring block; a block that no triangle or the end
// of the union follows was header text. Another object name is fine.
TEST(SceneReader, HeaderLinesMayHoldAnything) {
  std::vector<std::string> headers = kSevenHeaders;
  headers[1] = "quoted\r\nDeclare Name =                /* Declare Object */\r\n\r\n  Object";
  headers[2] = "    Union\n      End_Triangle";
  headers[3] = std::string("\x01\xff<&>", 5);
  std::string bytes = written_scene(headers, fan(kSquare));
  const std::size_t name = bytes.rfind("Declare Name");
  bytes.replace(name, 12, "Declare Box_2");
  const Reading reading = read_scene(bytes);
  EXPECT_TRUE(reading.is_scene);
  EXPECT_FALSE(reading.stop);
  EXPECT_EQ(reading.triangles.size(), 2U);
}

// A fan repeats its first corner and each triangle's third, which are taken
// again without being read again: each still gives its own value wherever
// a block's end cuts its line, with either line end.
TEST(SceneReader, CornersMetAgainAcrossTheBlocksEnd) {
  std::vector<std::string> records;
  std::vector<Point> points;
  for (int i = 0; i < 3000; ++i) {
    records.push_back(std::to_string(i % 7) + " " + std::to_string(i) + ".5 -" + std::to_string(i));
    points.push_back({double(i % 7), i + 0.5, -double(i)});
  }
  const std::string scene = written_scene(kSevenHeaders, fan(records));
  const std::size_t block = SceneLines::kBlockSize;
  ASSERT_GT(scene.size(), block + 1000);
  // Shortening the first header record moves the block's end on through a
  // whole triangle block.
  const std::size_t cut = scene.find(kSevenHeaders[0]);
  for (std::size_t shift = 0; shift < 240; ++shift) {
    SCOPED_TRACE("moved on by " + std::to_string(shift) + " bytes");
    std::string bytes = scene;
    bytes.insert(cut, std::string(shift, 'h'));
    for (const std::string& each : {bytes, with_lf_only(bytes)}) {
      const Reading reading = read_scene(each);
      ASSERT_FALSE(reading.stop) << reading.stop->reason;
      ASSERT_EQ(reading.triangles.size(), points.size() - 2);
      for (std::size_t t = 0; t < reading.triangles.size(); ++t) {
        ASSERT_EQ(reading.triangles[t], (Triangle{points[0], points[t + 1], points[t + 2]})) << t;
      }
    }
  }
}

// An input of fewer than seven records gives those lines and the closing
// block: a scene without triangles, as is one whose list held no vertex.
TEST(SceneReader, ScenesWithoutTriangles) {
  for (const std::string& bytes : {written_scene({"/* only */", "two"}, {}), written_scene({}, {}),
                                   written_scene(kSevenHeaders, {})}) {
    const Reading reading = read_scene(bytes);
    EXPECT_TRUE(reading.is_scene);
    EXPECT_FALSE(reading.stop);
    EXPECT_TRUE(reading.triangles.empty());
  }
}

// A scene cut at every byte, as a full disk leaves it: every whole triangle
// before the cut is read, and reading stops as ending early once the
// declaring line is whole; before that the file is no scene. The empty last
// line and the line ends after "End_Object" may go.
TEST(SceneReader, ACutSceneGivesEveryWholeTriangleBeforeTheCut) {
  const std::string full = written_scene(kSevenHeaders, fan(kSquare));
  const std::size_t declared = full.find("*/\r\n", full.find("Declare")) + 4;
  for (std::size_t size = 0; size + 4 < full.size(); ++size) {
    const std::string cut = full.substr(0, size);
    SCOPED_TRACE("cut after " + std::to_string(size) + " bytes");
    const Reading reading = read_scene(cut);
    std::size_t whole = 0;
    for (std::size_t at = cut.find("End_Triangle\r\n"); at != std::string::npos;
         at = cut.find("End_Triangle\r\n", at + 1)) {
      ++whole;
    }
    ASSERT_TRUE(reading.stop);
    EXPECT_EQ(reading.triangles.size(), whole);
    EXPECT_EQ(reading.stop->kind, size < declared ? Kind::kNotAScene : Kind::kEndsEarly);
    EXPECT_EQ(reading.is_scene, size >= declared);
  }
  for (std::size_t size = full.size() - 4; size < full.size(); ++size) {
    EXPECT_FALSE(read_scene(full.substr(0, size)).stop);
  }
}

struct Damage {
  std::string label;
  std::string find;  // the first line holding this text ...
  std::string put;   // ... becomes this (several lines, or none)
  Kind kind;
  std::size_t line;
  std::size_t triangles;
  std::string reason;
};

class SceneReaderDamage : public ::testing::TestWithParam<Damage> {};

// A line out of place stops the reading there; what came before is kept.
TEST_P(SceneReaderDamage, StopsAtTheLineWithTheReason) {
  std::string bytes =
      written_scene(kSevenHeaders, fan({"0 0 0", "4 0 0", "4 4 0", "0 4 0", "0 5 0"}));
  const Damage& damage = GetParam();
  const std::size_t at = bytes.find(damage.find);
  ASSERT_NE(at, std::string::npos);
  const std::size_t start = bytes.rfind('\n', at) + 1;
  bytes.replace(start, bytes.find('\n', at) + 1 - start, damage.put);
  const Reading reading = read_scene(bytes);
  ASSERT_TRUE(reading.stop);
  EXPECT_EQ(reading.stop->kind, damage.kind);
  EXPECT_EQ(reading.stop->line, damage.line);
  EXPECT_EQ(reading.triangles.size(), damage.triangles);
  EXPECT_EQ(reading.stop->reason, damage.reason);
}

// Lines 14 to 18 are the first triangle block, 19 to 23 the second; the
// closing block begins at line 29.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneReaderDamage,
    ::testing::Values(
        Damage{"two corners", "< 4           4", "", Kind::kDamaged, 17, 0,
               "a triangle with two corners"},
        Damage{"four corners", "< 4           4",
               "                  < 4           4           0          >\r\n"
               "                  < 4           4           0          >\r\n",
               Kind::kDamaged, 18, 0, "a triangle with more than three corners"},
        Damage{"overflow", "< 0           4",
               "                  < 0           1e999       0          >\r\n", Kind::kDamaged, 22,
               1, "the Y coordinate \"1e999\" is too large"},
        Damage{"junk", "< 0           4",
               "                  < 0           4?          0          >\r\n", Kind::kDamaged, 22,
               1, "the Y coordinate \"4?\" is not a number"},
        Damage{"no bracket", "< 0           4", "                  < 0           4           0\r\n",
               Kind::kDamaged, 22, 1, "expected the third corner of a triangle"},
        Damage{"stray line", "      End_Triangle", "      End_Triangle\r\nstray\r\n",
               Kind::kDamaged, 19, 1, "expected the first corner of a triangle or \"End_Union\""},
        Damage{"huge line", "< 0           4",
               std::string(SceneLines::kLongestLine + 1, '<') + "\r\n", Kind::kDamaged, 22, 1,
               "the line is longer than any line of a scene"},
        Damage{"after the end", "  End_Object", "  End_Object\r\n\r\nmore\r\n", Kind::kDamaged, 36,
               3, "expected the end of the file after the closing block"},
        Damage{"no scale", "    Scale", "", Kind::kDamaged, 33, 3,
               "expected \"Scale < 1.00 1.00 1.00 >\""}),
    label_by(&Damage::label));

struct Edit {
  std::string label;
  std::string find;  // every occurrence of this text ...
  std::string put;   // ... becomes this
};

class SceneReaderEdited : public ::testing::TestWithParam<Edit> {};

// What an editor may do to a scene it opened: every triangle is still read.
TEST_P(SceneReaderEdited, ReadsEveryTriangle) {
  std::string bytes = written_scene(kSevenHeaders, fan(kSquare));
  for (std::size_t at = bytes.find(GetParam().find); at != std::string::npos;
       at = bytes.find(GetParam().find, at + GetParam().put.size())) {
    bytes.replace(at, GetParam().find.size(), GetParam().put);
  }
  const Reading reading = read_scene(bytes);
  EXPECT_FALSE(reading.stop) << reading.stop->line << ": " << reading.stop->reason;
  ASSERT_EQ(reading.triangles.size(), 2U);
  EXPECT_EQ(reading.triangles[1], (Triangle{{{0, 0, 0}, {4, 4, 0}, {0, 4, 0}}}));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneReaderEdited,
    ::testing::Values(Edit{"blank_after_the_comment", "Object */", "Object */ "},
                      Edit{"tab_before_the_comment", "=                /*", "=\t/*"},
                      Edit{"no_comment", "                /* Declare Object */", ""},
                      Edit{"other_name", "Declare Name =", "Declare Floor_2 ="},
                      Edit{"reindented_object", "\r\n  Object\r\n", "\r\n\tObject\r\n"},
                      Edit{"blanks_at_line_ends", "\r\n", "  \r\n"},
                      Edit{"blanks_stripped", "\r\n   \r\n", "\r\n\r\n"},
                      Edit{"empty_lines_dropped", "\r\n   \r\n", "\r\n"},
                      Edit{"lone_line_feeds", "\r\n", "\n"},
                      Edit{"other_spacing", "0           4           0", "0 4 0"},
                      Edit{"corners_reindented", "                  <", "\t\t<"},
                      Edit{"fewer_header_lines", "/* two */\r\n", ""},
                      Edit{"no_header_lines",
                           "/* one */\r\n/* two */\r\n\r\n/* four */\r\n/* five */\r\n/* six "
                           "*/\r\n/* seven */\r\n",
                           ""},
                      Edit{"no_last_line_end", "End_Object\r\n\r\n", "End_Object"}),
    label_by(&Edit::label));

// A file with triangle lines but no declaring block before them, however
// it ends, is no scene: nothing of it is taken for an empty one.
TEST(SceneReader, TriangleLinesWithoutADeclaringBlockAreNoScene) {
  const std::string scene = written_scene(kSevenHeaders, fan(kSquare));
  for (const std::string& declaring :
       {std::string("Declare Name =                /* Declare Object */"), std::string("  Object"),
        std::string("    Union")}) {
    SCOPED_TRACE(declaring);
    std::string bytes = scene;
    bytes.replace(bytes.find(declaring), declaring.size(), "Declare 2Name =");
    const Reading reading = read_scene(bytes);
    ASSERT_TRUE(reading.stop);
    EXPECT_EQ(reading.stop->kind, Kind::kNotAScene);
    EXPECT_EQ(reading.stop->reason,
              "no scene in trivert's layout: triangle lines, but no \"Declare\" block before them");
    EXPECT_TRUE(reading.triangles.empty());
  }
}

// A file that never declares an object is no scene, and reading does not
// run on through a large one to find that out.
TEST(SceneReader, NoSceneIsToldWithoutReadingOn) {
  const Reading text = read_scene("hello\r\nworld\r\n");
  EXPECT_FALSE(text.is_scene);
  EXPECT_EQ(text.stop->kind, Kind::kNotAScene);
  EXPECT_EQ(text.stop->line, 3U);
  const Reading large = read_scene(std::string(1 << 20, '\n'));
  EXPECT_FALSE(large.is_scene);
  EXPECT_LT(large.stop->line, 300000U);
  const Reading huge = read_scene(std::string(SceneLines::kLongestLine + 1, 'x'));
  EXPECT_FALSE(huge.is_scene);
  EXPECT_EQ(huge.stop->line, 1U);
}

}  // namespace
}  // namespace trivert
