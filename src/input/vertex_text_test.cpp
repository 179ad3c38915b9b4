#include "input/vertex_text.h"

#include <gtest/gtest.h>

#include "failures/run_failure.h"
#include "platform/memory_platform.h"

namespace trivert {
namespace {

struct VertexCase {
  std::string record;
  std::string vertex;
};

// Pads a coordinate text as the field does, to write the expectations plainly.
std::string field(const std::string& text) {
  return text.size() >= 1 && text.size() < 10 ? text + std::string(10 - text.size(), ' ') : text;
}

std::string vertex(const std::string& x, const std::string& y, const std::string& z) {
  return field(x) + "  " + field(y) + "  " + field(z);
}

TEST(VertexText, RecordsGiveTheirVertexTexts) {
  const VertexCase cases[] = {
      {"1.5 -.25 3", "1.5         -0.25       3         "},
      {"   1    2  3", vertex("1", "2", "3")},
      {".5 0 0", vertex(".5", "0", "0")},
      {"-. 1 2", vertex("-0.", "1", "2")},
      {"1234567890 1 2", "1234567890  " + field("1") + "  " + field("2")},
      {"12345678901 1 -12345678.9", "12345678901  1           -12345678.9"},
      {"1 2", vertex("1", "2", "")},
      {"", "    "},
      {"1 2 3 4", vertex("1", "2", "3")},
      {"1\t2\t3", vertex("1\t2\t3", "", "")},
      {"a /* b", vertex("a", "/*", "b")},
      {"-365.636 34.74 0", vertex("-365.636", "34.74", "0")},
      {"123456789 1 2", vertex("123456789", "1", "2")},
  };
  for (const auto& c : cases) {
    CoordinateTexts coordinates;
    std::string text;
    vertex_text_from_record(c.record, coordinates, text);
    EXPECT_EQ(text, c.vertex) << "record [" << c.record << "]";
    CoordinateTexts formatted;
    split_vertex_record(c.record, formatted);
    format_coordinates(formatted);
    EXPECT_EQ(coordinates.x + "|" + coordinates.y + "|" + coordinates.z,
              formatted.x + "|" + formatted.y + "|" + formatted.z)
        << "coordinates, record [" << c.record << "]";
    std::string one_pass = "old text of another vertex";
    vertex_text_from_record(c.record, one_pass);
    EXPECT_EQ(one_pass, c.vertex) << "one pass, record [" << c.record << "]";
  }
  EXPECT_EQ(vertex("1.5", "-0.25", "3").size(), 34u);
}

TEST(VertexText, FormattingTwiceChangesNothing) {
  for (const char* record : {"-.5 -.25 .5", "1 2 3", "-. x 12345678901", ""}) {
    CoordinateTexts coordinates;
    std::string once;
    vertex_text_from_record(record, coordinates, once);
    format_coordinates(coordinates);
    std::string twice;
    compose_vertex_text(coordinates, twice);
    EXPECT_EQ(twice, once) << record;
  }
}

TEST(VertexText, TidyingGivesNumberTextsTheirZero) {
  CoordinateTexts coordinates{"1", "2", " .5"};
  format_coordinates(coordinates);
  EXPECT_EQ(coordinates.z, " 0.5      ");
  coordinates.z = "-.25";
  format_coordinates(coordinates);
  EXPECT_EQ(coordinates.z, "-0.25     ");
}

class NextVertexRecord : public ::testing::Test {
 protected:
  void open(const std::string& bytes) {
    platform.file_system.add_file("in.vtx", bytes);
    reader.open("in.vtx");
  }
  MemoryPlatform platform;
  RecordReader reader{platform};
};

TEST_F(NextVertexRecord, PassesOverCommentsAndEmptyRecordsWhenAsked) {
  open("/* c\r\n\r\n\r\n1 2 3\r\n/*\r\nx /* y\r\n");
  EXPECT_EQ(next_vertex_record(reader, true), "1 2 3");
  EXPECT_EQ(next_vertex_record(reader, true), "x /* y");
  EXPECT_THROW(next_vertex_record(reader, true), RunFailure);
}

TEST_F(NextVertexRecord, KeepsAnEmptyRecordWithoutSkipEmpty) {
  open("/* c\r\n\r\n1 2 3\r\n");
  EXPECT_EQ(next_vertex_record(reader, false), "");
  EXPECT_EQ(next_vertex_record(reader, false), "1 2 3");
}

}  // namespace
}  // namespace trivert
