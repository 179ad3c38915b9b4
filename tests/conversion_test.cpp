// The built program converting real files, answers on standard input.
#include <gtest/gtest.h>

#include "program_runner.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

// Converts small vertex lists in polygon mode and compares the whole scene file, byte for byte.
// Each table row gives an input and its scene, put together from the shared pieces of the layout,
// and one parameterised test runs them all through the dialogue with the answer "n". Two separate
// tests look at how the output file is replaced and how it ends.
struct Conversion {
  const char* name;
  std::string input;
  std::string scene;
};

// Googletest finds this overload through the type's namespace; without it, a failing case would be
// shown as a dump of the struct's bytes.
void PrintTo(const Conversion& conversion, std::ostream* out) { *out << conversion.name; }

class PolygonConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(PolygonConversion, WritesTheSceneByteForByte) {
  TempFolder folder;
  folder.write("in.vtx", GetParam().input);
  RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", "n"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Conversion Complete\r\n"), std::string::npos) << run.output;
  EXPECT_EQ(folder.read("out.inc"), GetParam().scene);
}

// Vertex texts of the records "1 2 3" and so on: each coordinate padded to ten.
const std::string v123 = "1           2           3         ";
const std::string v134 = "1           3           4         ";
const std::string v156 = "1           5           6         ";
const std::string v234 = "2           3           4         ";
const std::string v345 = "3           4           5         ";
const std::string v456 = "4           5           6         ";

// From the third vertex on, each one adds a triangle with the first vertex and the one before it:
// four vertices give 1-2-3 and 1-3-4. Fewer than seven records leave out the scene header. An
// empty record right after the header counts as the first vertex, its text just the four parting
// blanks, while a later one is skipped. "1,2,3" counts as three vertices of one coordinate each,
// enough for a triangle. "-.25" gains a zero but ".5" does not, and eleven characters are neither
// cut nor padded.
INSTANTIATE_TEST_SUITE_P(
    Files, PolygonConversion,
    ::testing::Values(
        Conversion{"ExactlySevenRecords", kHeaderInput,
                   kHeaderOutput + kSceneHeader + kClosingBlock},
        Conversion{"ThreeRecords", "a\r\nb\r\nc\r\n", lines({"a", "b", "c"}) + kClosingBlock},
        Conversion{"EmptyInput", "", kClosingBlock},
        Conversion{"HeaderRecordOfLengthZero", "h1\r\n\r\nh3\r\nh4\r\nh5\r\nh6\r\nh7\r\n",
                   lines({"h1", "", "h3", "h4", "h5", "h6", "h7"}) + kSceneHeader + kClosingBlock},
        Conversion{"LongHeaderKeptWhole",
                   std::string(100, 'x') + "\tend\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\nh7\r\n",
                   std::string(100, 'x') + "\tend\r\n" +
                       lines({"h2", "h3", "h4", "h5", "h6", "h7"}) + kSceneHeader + kClosingBlock},
        Conversion{"FourVerticesTwoTriangles",
                   kHeaderInput + "1 2 3\r\n2 3 4\r\n3 4 5\r\n4 5 6\r\n",
                   kHeaderOutput + kSceneHeader + triangle(v123, v234, v345) +
                       triangle(v123, v345, v456) + kClosingBlock},
        Conversion{"CommentBetweenVertices",
                   kHeaderInput + "1 2 3\r\n2 3 4\r\n3 4 5\r\n/* a comment\r\n4 5 6\r\n",
                   kHeaderOutput + kSceneHeader + triangle(v123, v234, v345) +
                       triangle(v123, v345, v456) + kClosingBlock},
        Conversion{"EmptyRecordAfterHeaderIsTheAnchor", kHeaderInput + "\r\n1 2 3\r\n\r\n1 3 4\r\n",
                   kHeaderOutput + kSceneHeader + triangle("    ", v123, v134) + kClosingBlock},
        Conversion{"OneVertex", kHeaderInput + "1 2 3\r\n",
                   kHeaderOutput + kSceneHeader + kClosingBlock},
        Conversion{"TwoVertices", kHeaderInput + "1 2 3\r\n1 3 4\r\n",
                   kHeaderOutput + kSceneHeader + kClosingBlock},
        Conversion{"VertexLineWithCommas", kHeaderInput + "1,2,3\r\n",
                   kHeaderOutput + kSceneHeader +
                       triangle("1             ", "2             ", "3             ") +
                       kClosingBlock},
        Conversion{"TidiedAndPaddedCoordinates",
                   kHeaderInput + "1.5 -.25 3\r\n.5 -. 12345678901\r\n1 5 6",
                   kHeaderOutput + kSceneHeader +
                       triangle("1.5         -0.25       3         ",
                                ".5          -0.         12345678901", v156) +
                       kClosingBlock}),
    [](const auto& info) { return info.param.name; });

TEST(Conversion, ReplacesALongerExistingOutput) {
  TempFolder folder;
  folder.write("in.vtx", "a\r\n");
  // Far longer than the new scene, so bytes left over from it would break the comparison of the
  // whole file.
  folder.write("out.inc", std::string(5000, 'o'));
  RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", "n"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(folder.read("out.inc"), lines({"a"}) + kClosingBlock);
}

TEST(Conversion, CompleteFileEndsWithTwoLineEndsAndNoEndOfFileByte) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "1 2 3\r\n2 3 4\r\n3 4 5\r\n");
  run_trivert(folder, answers("in.vtx", "out.inc", "n"));
  const std::string scene = folder.read("out.inc");
  ASSERT_GE(scene.size(), 4u);
  // Two blanks, ten letters and underscore, and two line ends of two bytes make the 16 bytes.
  EXPECT_EQ(scene.substr(scene.size() - 16), "  End_Object\r\n\r\n");
  // 0x1A is Ctrl-Z, the end-of-file mark of DOS text files.
  EXPECT_EQ(scene.find('\x1a'), std::string::npos);
}

}  // namespace
}  // namespace trivert::testing
