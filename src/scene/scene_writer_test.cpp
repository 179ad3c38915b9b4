/*
 * Runs SceneWriter on an in-memory file system and compares the finished file with the expected
 * text byte for byte. The fixture creates scene.inc before each test; the test then writes header
 * records, the scene header, triangles and the closing block in the order it wants, closes the
 * writer and reads the file back. Triangle blocks get most of the attention, since the writer lays
 * them straight into the channel's buffer when they fit and takes another way when they do not,
 * and the bytes must be the same.
 */
#include "scene/scene_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "failures/run_failure.h"
#include "input/record_reader.h"
#include "platform/memory_platform.h"

namespace trivert {
namespace {

// Vertex texts of the usual 34 characters.
constexpr std::string_view kA = "1.5         2.5         -0.5      ";
constexpr std::string_view kB = "10          0           -0.5      ";
constexpr std::string_view kC = "-0.25       3           -0.5      ";
constexpr std::string_view kD = "0           0           0         ";

// Spelled out in full instead of built from scene_layout, so a changed constant there makes these
// tests fail.
constexpr std::string_view kSceneHeaderBytes =
    "\r\n"
    "Declare Name =                /* Declare Object */\r\n"
    "\r\n"
    "  Object\r\n"
    "\r\n"
    "    Union\r\n";

constexpr std::string_view kClosingBytes =
    "   \r\n"
    "    End_Union\r\n"
    "   \r\n"
    "    Scale < 1.00 1.00 1.00 >\r\n"
    "\r\n"
    "  End_Object\r\n"
    "\r\n";

class SceneWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder must exist before `create`, which opens a file in it.
    files.add_folder("/work");
    writer.create("scene.inc");
  }
  // Complete only after close; until then the last bytes are still in the channel's buffer.
  std::string output() { return files.content("/work/scene.inc"); }

  MemoryPlatform platform;
  MemoryFileSystem& files = platform.file_system;
  RecordReader input{platform};
  SceneWriter writer{platform, input};
};

TEST_F(SceneWriterTest, WritesASmallSceneByteForByte) {
  for (std::string_view record :
       {"TRIVERT vertex list", "", "\tTabbed\tline", "4", "5", "6", "7"}) {
    writer.copy_header_record(record);
  }
  writer.write_scene_header();
  writer.write_triangle(kA, kB, kC);
  writer.write_triangle(kA, kC, kD);
  writer.write_closing_block();
  writer.close();

  EXPECT_EQ(output(),
            "TRIVERT vertex list\r\n"
            "\r\n"
            "\tTabbed\tline\r\n"
            "4\r\n"
            "5\r\n"
            "6\r\n"
            "7\r\n"
            "\r\n"
            "Declare Name =                /* Declare Object */\r\n"
            "\r\n"
            "  Object\r\n"
            "\r\n"
            "    Union\r\n"
            "   \r\n"
            "      Triangle    < 1.5         2.5         -0.5       >\r\n"
            "                  < 10          0           -0.5       >\r\n"
            "                  < -0.25       3           -0.5       >\r\n"
            "      End_Triangle\r\n"
            "   \r\n"
            "      Triangle    < 1.5         2.5         -0.5       >\r\n"
            "                  < -0.25       3           -0.5       >\r\n"
            "                  < 0           0           0          >\r\n"
            "      End_Triangle\r\n"
            "   \r\n"
            "    End_Union\r\n"
            "   \r\n"
            "    Scale < 1.00 1.00 1.00 >\r\n"
            "\r\n"
            "  End_Object\r\n"
            "\r\n");
  EXPECT_FALSE(writer.is_open());
}

TEST_F(SceneWriterTest, CornerLinesPutTheBracketsInTheirColumns) {
  writer.write_triangle(kA, kB, kC);
  writer.close();
  std::string text = output();
  // The block opens with the line of three blanks, so the first corner line starts at byte 5. Its
  // 56 characters are 20 up to the vertex text, 34 of text and 2 for the end; index 18 is column
  // 19.
  std::size_t first = text.find("\r\n") + 2;
  std::string corner = text.substr(first, text.find("\r\n", first) - first);
  ASSERT_EQ(corner.size(), 56u);
  EXPECT_EQ(corner[18], '<');
  EXPECT_EQ(corner.substr(20, 34), kA);
  EXPECT_EQ(corner[55], '>');
}

TEST_F(SceneWriterTest, LongerVertexTextsMakeLongerCornerLines) {
  // 34 + 6 makes 40 characters, so each closing bracket moves 6 columns to the right.
  const std::string wide = std::string(kA) + "123456";
  writer.write_triangle(wide, wide, wide);
  writer.close();
  const std::string corner = "                  < " + wide + " >\r\n";
  EXPECT_EQ(output(), "   \r\n      Triangle    < " + wide + " >\r\n" + corner + corner +
                          "      End_Triangle\r\n");
}

// One triangle block as the file must hold it.
std::string block(std::string_view a, std::string_view b, std::string_view c) {
  const std::string between = " >\r\n                  < ";
  return "   \r\n      Triangle    < " + std::string(a) + between + std::string(b) + between +
         std::string(c) + " >\r\n      End_Triangle\r\n";
}

TEST_F(SceneWriterTest, BlocksComeOutWholeWhereverThePiecesEnd) {
  // Usual and longer corners in turn, so that the blocks cross the ends of
  // the 512-byte pieces at many different points.
  const std::string wide = std::string(kB) + "1234";
  const std::string corners[] = {std::string(kA), std::string(kC), wide, std::string(kD)};
  std::string expected;
  for (int i = 0; i < 60; ++i) {
    // The base-4 digits of `i` pick the corners, lowest digit first, so no combination repeats
    // within 60 blocks. For i = 6 the digits are 2, 1, 0: `wide`, kC, kA. For i = 42 all three are
    // `wide`.
    const std::string& a = corners[i % 4];
    const std::string& b = corners[(i / 4) % 4];
    const std::string& c = corners[(i / 16) % 4];
    writer.write_triangle(a, b, c);
    expected += block(a, b, c);
  }
  writer.close();
  EXPECT_EQ(output(), expected);
  // Rounded up, because every piece but the last must be full. The fixed text takes 97 bytes, so a
  // block has 199 with three usual corners and 4 more for each wide one; the 60 blocks make 12128
  // bytes, or 24 pieces. Sending the buffer early when a block does not fit would break this.
  EXPECT_EQ(files.writes(), static_cast<int>((expected.size() + 511) / 512));
}

TEST_F(SceneWriterTest, HeaderRecordsAreCopiedWhole) {
  std::string long_record;
  // 40 times 7 bytes make a record of 280. Tabs and control bytes, 0x1A among them, must pass
  // unchanged and must not end the record.
  for (int i = 0; i < 40; ++i) long_record += "col\t\x01\x1a ";
  writer.copy_header_record("");
  writer.copy_header_record(long_record);
  writer.close();
  EXPECT_EQ(output(), "\r\n" + long_record + "\r\n");
}

TEST_F(SceneWriterTest, ARunWithoutTrianglesOrWithAShortHeader) {
  writer.copy_header_record("one");
  writer.copy_header_record("two");
  // The scene header is left out on purpose: the writer checks no calling order, so the closing
  // block simply follows the records.
  writer.write_closing_block();
  writer.close();
  EXPECT_EQ(output(), "one\r\ntwo\r\n" + std::string(kClosingBytes));

  // The same file name again, so the new output must replace the first one entirely.
  SceneWriter again(platform, input);
  again.create("scene.inc");
  for (int i = 1; i <= 7; ++i) again.copy_header_record(std::to_string(i));
  again.write_scene_header();
  again.write_closing_block();
  again.close();
  EXPECT_EQ(output(), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n" + std::string(kSceneHeaderBytes) +
                          std::string(kClosingBytes));
  // The closing block ends in an empty line, so the file ends in two line ends.
  EXPECT_EQ(output().substr(output().size() - 4), "\r\n\r\n");
}

// The object's name stands in the declaring line only.
TEST_F(SceneWriterTest, TheObjectNameReplacesNameInTheDeclaringLine) {
  writer.set_object_name("Part_2");
  writer.write_scene_header();
  writer.write_closing_block();
  writer.close();
  std::string expected(kSceneHeaderBytes);
  // The first "Name" is the one in the declaring line. Nothing is padded to make up for the longer
  // name, so the rest of the line moves right by two characters.
  expected.replace(expected.find("Name"), 4, "Part_2");
  EXPECT_EQ(output(), expected + std::string(kClosingBytes));
}

TEST_F(SceneWriterTest, CreateRefusesTheInputFile) {
  files.add_file("/work/in.vtx", "data\r\n");
  input.open("in.vtx");
  // A second writer is needed because the fixture's already has scene.inc open and would be
  // refused with the same code whatever the name. "IN.VTX" differs from the input's name in case
  // only.
  SceneWriter other(platform, input);
  try {
    other.create("IN.VTX");
    ADD_FAILURE() << "no failure raised";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code(), code::kFileAlreadyOpen);
    EXPECT_EQ(failure.location().area, Area::kScene);
  }
  EXPECT_FALSE(other.is_open());
  EXPECT_EQ(files.content("in.vtx"), "data\r\n");
}

}  // namespace
}  // namespace trivert
