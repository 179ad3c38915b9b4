// Extrusion runs of the built program, each scene written out by hand.
#include <gtest/gtest.h>

#include "program_runner.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

// Converts vertex lists in extrusion mode and compares the complete scenes. Every two neighbouring
// vertices a and b give a wall of two triangles: bottom a, bottom b, top a, and then bottom b, top
// b, top a. A bottom vertex keeps the coordinate text of the list, while the Z of a top vertex is
// a computed sum written in number notation. Besides the table of walls, separate tests cover a Z
// out of range, a missing offset and the answers that select this mode.
struct Extrusion {
  const char* name;
  std::string vertices;  // after the seven header lines
  std::string offset;
  std::string triangles;  // the triangle blocks expected
};

// Names the case in googletest's messages instead of dumping the struct's bytes.
void PrintTo(const Extrusion& extrusion, std::ostream* out) { *out << extrusion.name; }

class ExtrusionConversion : public ::testing::TestWithParam<Extrusion> {};

TEST_P(ExtrusionConversion, WritesTheWallsByteForByte) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + GetParam().vertices);
  RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", "y", GetParam().offset));
  EXPECT_EQ(run.status, 0) << run.output;
  // The offset is looked for right after its question, so the output must show the answer even
  // though it comes from standard input and not from a keyboard.
  EXPECT_NE(run.output.find("Enter Z Extrusion Value ? " + GetParam().offset +
                            "\r\n\r\nConversion Complete\r\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(folder.read("out.inc"),
            kHeaderOutput + kSceneHeader + GetParam().triangles + kClosingBlock);
}

// Bottom and top vertex texts used below.
const std::string b1 = "0           0           2         ";
const std::string b2 = "1           0           2         ";
const std::string b3 = "1           1           2         ";
// The same points as b1 to b3 with offset 0. Only the Z differs: as a number, 2 gets a leading
// blank in the place of the sign and is then padded to ten, so it starts one column further right.
const std::string flat1 = "0           0            2        ";
const std::string flat2 = "1           0            2        ";
const std::string flat3 = "1           1            2        ";

// Without a failure, n vertices give 2 * (n - 1) triangles: none for one vertex, four for three.
// Comments and empty records are skipped here even before the first vertex, unlike in polygon
// mode. The top Z is the sum: -.5 + 1 gives " 0.5" and 12.5 + .25 gives " 12.75", while a Z of "a"
// counts as 0, so offset 2 gives " 2". " 0.1234567" already fills the ten characters and gets no
// padding.
INSTANTIATE_TEST_SUITE_P(
    Files, ExtrusionConversion,
    ::testing::Values(
        Extrusion{"OneVertexNoWall", "0 0 2\r\n", "5", ""},
        Extrusion{"OffsetZeroGivesFlatWallsInNumberNotation", "0 0 2\r\n1 0 2\r\n", "0",
                  triangle(b1, b2, flat1) + triangle(b2, flat2, flat1)},
        Extrusion{"ThreeVerticesFourTrianglesInOrder", "0 0 2\r\n/* c\r\n\r\n1 0 2\r\n1 1 2\r\n",
                  "0",
                  triangle(b1, b2, flat1) + triangle(b2, flat2, flat1) + triangle(b2, b3, flat2) +
                      triangle(b3, flat3, flat2)},
        Extrusion{"CommentsAndEmptyRecordsBeforeTheFirstVertex", "/* c\r\n\r\n0 0 2\r\n1 0 2\r\n",
                  "0", triangle(b1, b2, flat1) + triangle(b2, flat2, flat1)},
        Extrusion{
            "MinusPointFiveWithOffsetOne", "0 0 -.5\r\n1 0 -.5\r\n", "1",
            triangle("0           0           -0.5      ", "1           0           -0.5      ",
                     "0           0            0.5      ") +
                triangle("1           0           -0.5      ", "1           0            0.5      ",
                         "0           0            0.5      ")},
        Extrusion{
            "TwelveAndAHalfPlusAQuarter", "0 0 12.5\r\n1 0 12.5\r\n", ".25",
            triangle("0           0           12.5      ", "1           0           12.5      ",
                     "0           0            12.75    ") +
                triangle("1           0           12.5      ", "1           0            12.75    ",
                         "0           0            12.75    ")},
        Extrusion{
            "AZWithoutDigitsCountsAsZero", "0 0 a\r\n1 0 a\r\n", "2",
            triangle("0           0           a         ", "1           0           a         ",
                     "0           0            2        ") +
                triangle("1           0           a         ", "1           0            2        ",
                         "0           0            2        ")},
        Extrusion{
            "TopZOfTenCharactersUnpadded", "0 0 0\r\n1 0 0\r\n", ".1234567",
            triangle("0           0           0         ", "1           0           0         ",
                     "0           0            0.1234567") +
                triangle("1           0           0         ", "1           0            0.1234567",
                         "0           0            0.1234567")}),
    [](const auto& info) { return info.param.name; });

TEST(Extrusion, AZTooLargeForASingleStopsAtThatVertexWithTheReport) {
  TempFolder folder;
  // 1E39 is above the largest single, about 3.4E38. It stands in the third vertex, so the first
  // wall is already written and the second never is; the good fourth vertex must not be used
  // either.
  folder.write("in.vtx", kHeaderInput + "0 0 2\r\n1 0 2\r\n1 1 1E39\r\n1 1 2\r\n");
  RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", "y", "0"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("\r\nOverflow in line No line number in module TRIVERT  at address"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Conversion Complete"), std::string::npos);
  // The scene is still closed after the failure, so the file holds the first wall and the closing
  // block.
  EXPECT_EQ(folder.read("out.inc"), kHeaderOutput + kSceneHeader + triangle(b1, b2, flat1) +
                                        triangle(b2, flat2, flat1) + kClosingBlock);
}

TEST(Extrusion, AnswersRunningOutAtTheOffsetQuestionCloseTheScene) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "0 0 2\r\n1 0 2\r\n");
  // No offset is passed, so the answers end at that question. By then the output is expected to
  // exist, unlike when the answers end before the third question is answered.
  RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", "Y"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Input past end of file in line"), std::string::npos) << run.output;
  EXPECT_EQ(folder.read("out.inc"), kHeaderOutput + kSceneHeader + kClosingBlock);
}

TEST(Extrusion, OnlyExactlyYOrCapitalYSelectsIt) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput + "0 0 2\r\n1 0 2\r\n1 1 2\r\n");
  // Blanks around the letter do not count.
  for (const char* answer : {"  y  ", "Y"}) {
    RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", answer, "0"));
    EXPECT_NE(run.output.find("Enter Z Extrusion Value"), std::string::npos) << answer;
  }
  // Anything longer than the one letter means polygon mode, as does an empty answer. The "0" after
  // it is then not asked for, and the three vertices give a single triangle in place of the four
  // of two walls.
  for (const char* answer : {"yes", "n", "N", "Y.", ""}) {
    RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", answer, "0"));
    EXPECT_EQ(run.output.find("Enter Z Extrusion Value"), std::string::npos) << answer;
    EXPECT_EQ(folder.read("out.inc"),
              kHeaderOutput + kSceneHeader + triangle(b1, b2, b3) + kClosingBlock)
        << answer;
  }
}

}  // namespace
}  // namespace trivert::testing
