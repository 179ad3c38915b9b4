#include "input/vertex_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "failures/run_failure.h"
#include "input/record_reader.h"
#include "input/test_support_records.h"
#include "platform/memory_platform.h"

namespace trivert {
namespace {

struct VertexCase {
  std::string record;
  std::string vertex;
};

// Pads a coordinate text as the field does, to write the expectations plainly.
std::string field(const std::string& text) {
  // An empty text stays empty and a text of ten or more characters is neither padded nor cut, so a
  // missing coordinate adds no width: "1 2" ends right after the second separator.
  return text.size() >= 1 && text.size() < 10 ? text + std::string(10 - text.size(), ' ') : text;
}

std::string vertex(const std::string& x, const std::string& y, const std::string& z) {
  return field(x) + "  " + field(y) + "  " + field(z);
}

TEST(VertexText, RecordsGiveTheirVertexTexts) {
  // Only the blank separates texts, so the record with tabs is a single text that lands in x. A
  // zero goes in between a minus and the point, but a text that begins with the point keeps its
  // form: "-.25" becomes "-0.25" while ".5" stays ".5".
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
    // The old content shows that the overload replaces the text rather than appending to it.
    std::string one_pass = "old text of another vertex";
    vertex_text_from_record(c.record, one_pass);
    EXPECT_EQ(one_pass, c.vertex) << "one pass, record [" << c.record << "]";
  }
  // Three fields of ten characters and two separators of two: 30 + 4 = 34.
  EXPECT_EQ(vertex("1.5", "-0.25", "3").size(), 34u);
}

TEST(VertexText, FormattingTwiceChangesNothing) {
  for (const char* record : {"-.5 -.25 .5", "1 2 3", "-. x 12345678901", ""}) {
    CoordinateTexts coordinates;
    std::string once;
    vertex_text_from_record(record, coordinates, once);
    // These coordinates were already formatted by the call above, so "-.5" arrives here as "-0.5"
    // with six blanks and must get neither a second zero nor more padding.
    format_coordinates(coordinates);
    std::string twice;
    compose_vertex_text(coordinates, twice);
    EXPECT_EQ(twice, once) << record;
  }
}

TEST(VertexText, TidyingGivesNumberTextsTheirZero) {
  // The leading blank is set by hand, since a text cut at blanks cannot contain one. A blank
  // before the point earns the zero just as a minus does.
  CoordinateTexts coordinates{"1", "2", " .5"};
  format_coordinates(coordinates);
  EXPECT_EQ(coordinates.z, " 0.5      ");
  coordinates.z = "-.25";
  format_coordinates(coordinates);
  EXPECT_EQ(coordinates.z, "-0.25     ");
}

// The blank-separated texts of a record, one character at a time.
std::vector<std::string_view> blank_separated(std::string_view record) {
  std::vector<std::string_view> texts;
  std::size_t at = 0;
  while (at < record.size()) {
    if (record[at] == ' ') {
      ++at;
      continue;
    }
    // For the last text find() gives npos, which min() turns into the record's end.
    const std::size_t end = std::min(record.find(' ', at), record.size());
    texts.push_back(record.substr(at, end - at));
    at = end;
  }
  return texts;
}

// Each text of the cut is the one a plain split finds, with its first eight
// bytes as its head and zeros above; the rest runs from the fourth text to
// the record's end. Records of every length around the word's edges, each in
// a block of its own size (a read past it is a read outside the allocation).
TEST(VertexRecordTexts, CutAsAPlainSplitWithTheirHeads) {
  // The fixed seed gives the same engine sequence on every run, so a failing record can be met
  // again.
  std::mt19937 random(99);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = test_records::random_record(random, "0123456789.-   \t,x", 48);
    const auto bytes = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), bytes.get());
    const std::string_view record(bytes.get(), text.size());
    const VertexRecordTexts texts = vertex_record_texts(record);
    const std::vector<std::string_view> expected = blank_separated(record);
    for (std::size_t k = 0; k < texts.tokens.size(); ++k) {
      // With fewer texts than tokens, each token left over must be empty with a head of zero.
      const std::string_view want = k < expected.size() ? expected[k] : std::string_view();
      const RecordToken& token = texts.tokens[k];
      ASSERT_EQ(token.text, want) << "[" << text << "] text " << k;
      std::uint64_t head = 0;
      for (std::size_t b = 0; b < want.size() && b < 8; ++b) {
        // The first character sits in the lowest byte, so "12" gives 0x3231. The limit of eight
        // keeps the shift below 64.
        head |= std::uint64_t{static_cast<unsigned char>(want[b])} << (8 * b);
      }
      ASSERT_EQ(token.head, head) << "[" << text << "] head " << k;
    }
    // The rest keeps its inner and trailing blanks: "1 2 3 4  5 " leaves "4  5 ". The subtraction
    // works because the expected views point into the same block as the record.
    const std::string_view rest =
        expected.size() > 3
            ? record.substr(static_cast<std::size_t>(expected[3].data() - record.data()))
            : std::string_view();
    ASSERT_EQ(texts.rest, rest) << "[" << text << "]";
  }
}

class NextVertexRecord : public ::testing::Test {
 protected:
  void open(const std::string& bytes) {
    platform.file_system.add_file("in.vtx", bytes);
    reader.open("in.vtx");
  }
  // Must stay declared before the reader, which is constructed with it.
  MemoryPlatform platform;
  RecordReader reader{platform};
};

TEST_F(NextVertexRecord, PassesOverCommentsAndEmptyRecordsWhenAsked) {
  open("/* c\r\n\r\n\r\n1 2 3\r\n/*\r\nx /* y\r\n");
  EXPECT_EQ(*next_vertex_record(reader, true), "1 2 3");
  EXPECT_EQ(*next_vertex_record(reader, true), "x /* y");
  EXPECT_EQ(next_vertex_record(reader, true), nullptr);
}

TEST_F(NextVertexRecord, KeepsAnEmptyRecordWithoutSkipEmpty) {
  open("/* c\r\n\r\n1 2 3\r\n");
  EXPECT_EQ(*next_vertex_record(reader, false), "");
  EXPECT_EQ(*next_vertex_record(reader, false), "1 2 3");
}

}  // namespace
}  // namespace trivert
