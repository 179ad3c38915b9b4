#include "input/point_list_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "input/record_reader.h"
#include "numbers/number_scan.h"
#include "platform/memory_platform.h"

namespace trivert {
namespace {

const PointListHeader kHeader{"h1", "h2", "h3", "h4", "h5", "h6", "h7"};

struct Read {
  std::vector<std::string> records;
  std::vector<std::uint64_t> lines;
  std::optional<PointRefusal> refusal;
};

Read read_all(const std::string& bytes, bool device = false) {
  MemoryPlatform platform;
  if (device) {
    platform.file_system.add_device("/work/in.csv", bytes);
  } else {
    platform.file_system.add_file("/work/in.csv", bytes);
  }
  PointListReader reader(platform, kHeader);
  reader.open_as_given("in.csv");
  Read read;
  for (const std::string& header : kHeader) EXPECT_EQ(reader.read_record(), header);
  try {
    while (const std::string* record = reader.next_record()) {
      read.records.push_back(*record);
      read.lines.push_back(reader.record_number());
    }
  } catch (const RunFailure& failure) {
    EXPECT_TRUE(is_point_list_refusal(failure));
    read.refusal = reader.refusal();
    EXPECT_EQ(reader.record_number(), read.refusal->line);
  }
  EXPECT_THROW(reader.read_record(), RunFailure);
  reader.close();
  return read;
}

// Lines of every length and line end, so that line ends, and a CR LF cut in
// two, fall on every place of the 512-byte blocks; each record is checked
// against the point written.
TEST(PointListReader, LinesAcrossBlocksAndEveryLineEnd) {
  std::mt19937 random(7);
  const std::vector<std::string> ends{"\n", "\r\n", "\r"};
  for (const std::string& first_end : ends) {
    std::string list = "x;y;z" + first_end;
    std::vector<std::string> expected;
    std::vector<std::uint64_t> lines;
    std::uint64_t line = 1;
    for (int i = 0; i < 400; ++i) {
      const std::string x = std::to_string(random() % 100000) + "." + std::to_string(i);
      std::string y = "-";
      y.append(random() % 40, '0').append("1");
      list.append(random() % 3, ' ').append(x).append(";\t").append(y);
      const bool three = random() % 2 == 0;
      if (three) list += " , 7";
      expected.push_back(x);
      expected.back().append(" ").append(y).append(three ? " 7" : " 0");
      lines.push_back(++line);
      // The first line end decides nothing: a blank line of any kind now
      // and then.
      list += first_end;
      if (random() % 10 == 0) {
        const std::string& blank = ends[random() % ends.size()];
        // A line feed behind a CR belongs to the CR's line end.
        list += first_end == "\r" && blank == "\n" ? "\r" : blank;
        ++line;
      }
    }
    for (bool device : {false, true}) {
      const Read read = read_all(list, device);
      EXPECT_FALSE(read.refusal) << read.refusal->line;
      EXPECT_EQ(read.records, expected);
      EXPECT_EQ(read.lines, lines);
    }
  }
}

// Common lines (read in one pass where they lie whole in a block) of every
// length, so that each of their bytes falls on the end of a block.
TEST(PointListReader, CommonLinesAcrossBlocks) {
  std::mt19937 random(11);
  // "-5", "12.75", ".5", "5.", up to eight bytes or nine with the sign.
  const auto number = [&random] {
    std::string digits = std::to_string(random() % 100000000).substr(0, 1 + random() % 7);
    if (random() % 3 != 0) digits.insert(random() % (digits.size() + 1), ".");
    return (random() % 2 == 0 ? "-" : "") + digits;
  };
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    std::string list;
    std::vector<std::string> expected;
    std::vector<std::uint64_t> lines;
    for (std::uint64_t i = 0; i < 300; ++i) {
      const std::string x = number();
      const std::string y = number();
      const std::string z = random() % 4 == 0 ? "" : number();
      const char* separator = i % 3 == 0 ? "," : i % 3 == 1 ? " " : ";";
      list.append(x).append(separator).append(y);
      if (!z.empty()) list.append(separator).append(z);
      list += end;
      expected.push_back(x);
      expected.back().append(" ").append(y).append(" ").append(z.empty() ? "0" : z);
      lines.push_back(i + 1);
    }
    for (bool device : {false, true}) {
      const Read read = read_all(list, device);
      EXPECT_FALSE(read.refusal) << read.refusal->line;
      EXPECT_EQ(read.records, expected);
      EXPECT_EQ(read.lines, lines);
    }
  }
}

TEST(PointListReader, CtrlZEndsADiskFileOnly) {
  EXPECT_EQ(read_all("1 2\n\x1A"
                     "3 4 x\n")
                .records,
            std::vector<std::string>{"1 2 0"});
  const Read device = read_all(
      "1 2\n\x1A"
      "3 4\n",
      true);
  ASSERT_TRUE(device.refusal);
  EXPECT_EQ(device.refusal->line, 2U);
  EXPECT_EQ(device.refusal->text,
            "\x1A"
            "3");
}

// The quick judgement of plain decimals must agree with the scanner.
TEST(PointLine, NumbersAreWhatTheScannerReadsWhole) {
  for (const char* text : {"0",
                           "-0",
                           "+5",
                           "5.",
                           ".5",
                           "-.5",
                           "1.2.3",
                           ".",
                           "-",
                           "+",
                           "1e5",
                           "1E400",
                           "1D2",
                           "&H1F",
                           "&O17",
                           "5!",
                           "5#",
                           "12345678901234567",
                           "123456789012345678901234567890",
                           "0.000000000000000000000000000001",
                           "-000000000000000000000000000001.5",
                           "1234567890.12345678",
                           "1234567890.123456789",
                           "1-2",
                           "O",
                           "x",
                           "1_0",
                           "0x10"}) {
    bool scanned = true;
    try {
      read_whole_number(text);
    } catch (const RunFailure&) {
      scanned = false;
    }
    EXPECT_EQ(is_point_number(text), scanned) << text;
  }
}

// The one-pass reading of the common line takes only lines that the
// reading of every line reads as the same point, at the same end; each line
// is tried with every line end, with the bytes ending right behind it, and
// with no line end at all.
TEST(PointLine, TheCommonLineIsReadAsEveryLine) {
  struct Case {
    const char* line;
    bool common;
  };
  const Case cases[] = {
      {"1,2,3", true},
      {"-95.2409,119.5448,4.62", true},
      {"-999.999;+.5;5.", true},
      {"1 2", true},
      {"1\t2\t3", true},
      {"12345678,-1234567,-.123456", true},
      {"12345678,123456789", true},
      {"-1234567890.123,1", true},
      {"-1234567890.1234,1", false},
      {"1234567890.12.345,1", false},
      {"123456789012345678,1", false},
      {"1234567890123456789,1", false},
      {"1,2;3", false},
      {"6,25;3,5", false},
      {"1, 2, 3", true},
      {"1; 2;3", true},
      {"1,  2", false},
      {"1 ,2", false},
      {"1, 2; 3", false},
      {"1,\t2", false},
      {"1 2,3", false},
      {" 1 2", false},
      {"1 2 ", false},
      {"1,2,", false},
      {",1,2", false},
      {"1,,2", false},
      {"1,2,3,4", false},
      {"1", false},
      {"-,1", false},
      {"1,-", false},
      {"+,.", false},
      {"1.,.5", true},
      {".,1", false},
      {"1e5,2", false},
      {"--1,2", false},
      {"1.2.3,4", false},
      {"1-2,3", false},
      {"#1,2", false},
      {"x,y,z", false},
      {"1\x0B"
       "2",
       false},
      {"1,2\x1A", false},
      {"", false},
  };
  for (const Case& c : cases) {
    for (const std::string end : {"\r\n", "\n", "\r", ""}) {
      for (const std::string after : {"9 9\r\n", ""}) {
        const std::string bytes = c.line + end + (end.empty() ? "" : after);
        PointLine common;
        std::size_t common_end = 0;
        const bool taken = read_common_point_line(bytes, common, common_end);
        EXPECT_EQ(taken, c.common && !end.empty()) << c.line << " / " << end.size() << after;
        if (!taken) continue;
        PointLine every;
        EXPECT_EQ(read_point_line_at(bytes, every), common_end) << c.line;
        EXPECT_EQ(every.kind, PointLine::Kind::kPoint) << c.line;
        EXPECT_EQ(common.count, every.count) << c.line;
        for (std::size_t i = 0; i < every.count; ++i) {
          EXPECT_EQ(common.numbers[i].data(), every.numbers[i].data()) << c.line;
          EXPECT_EQ(common.numbers[i].size(), every.numbers[i].size()) << c.line;
        }
      }
    }
  }
}

TEST(PointLine, HeadingsHoldNoNumber) {
  EXPECT_FALSE(read_point_line("X,Y,Z").holds_number);
  EXPECT_FALSE(read_point_line("\"x\";\"y\"").holds_number);
  EXPECT_TRUE(read_point_line("Point 1").holds_number);
  EXPECT_EQ(read_point_line(" , ;\t").kind, PointLine::Kind::kNothing);
  EXPECT_EQ(read_point_line("  # 1 2 3").kind, PointLine::Kind::kNothing);
}

}  // namespace
}  // namespace trivert
