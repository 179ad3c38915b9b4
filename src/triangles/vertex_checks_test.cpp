#include "triangles/vertex_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "failures/run_failure.h"
#include "input/record_reader.h"
#include "numbers/number_scan.h"
#include "platform/memory_platform.h"

namespace trivert {
namespace {

// Plain decimals are read straight; they must come out as the scanner reads
// them, whole and to the bit.
TEST(WholeNumber, PlainDecimalsAgreeWithTheScanner) {
  for (const char* text : {"0", "-0", "12", "-3.25", ".5", "-.125", "5.", "0.1", "123456789012345",
                           "0.000000000000001", "-99999.99999", "2.675"}) {
    SCOPED_TRACE(text);
    const std::optional<double> value = whole_number(text);
    ASSERT_TRUE(value.has_value());
    const ScanResult scanned = scan_real64(text);
    EXPECT_EQ(scanned.end, std::string(text).size());
    EXPECT_EQ(*value, scanned.value);
    EXPECT_EQ(std::signbit(*value), std::signbit(scanned.value));
  }
}

TEST(WholeNumber, WhatTheScannerDoesNotReadWholeIsNoNumber) {
  for (const char* text : {"", "O", "1O", "1,5", "1e999", "1.5%", "x1"}) {
    EXPECT_FALSE(whole_number(text).has_value()) << text;
  }
  // Exponents, type marks and radix numbers are numbers of the scanner's.
  EXPECT_EQ(whole_number("1E3"), 1000.0);
  EXPECT_EQ(whole_number("&H10"), 16.0);
  EXPECT_EQ(whole_number("2#"), 2.0);
  EXPECT_EQ(whole_number("1234567890123456789"), 1234567890123456789.0);
}

class Kept : public WarningSink {
 public:
  void warn(Warning warning) override { said.push_back(std::move(warning)); }
  std::vector<Warning> said;
};

// A reader open on one vertex line.
struct OneLine {
  explicit OneLine(const std::string& line) : reader(platform) {
    platform.file_system.add_file("/work/in.vtx", line + "\r\n");
    reader.open("in.vtx");
  }
  MemoryPlatform platform;
  RecordReader reader;
};

struct RecordCase {
  const char* line;  // the vertex line after the header
  std::vector<WarningKind> kinds;
  std::string detail;
};

// Each record says at most one thing, the first that applies.
TEST(VertexChecks, EachRecordSaysItsFirstFault) {
  const std::vector<RecordCase> cases{
      {"1 2 3", {}, ""},
      {"1 2 3 corner", {}, ""},
      {"1 O 3", {WarningKind::kNotANumber}, "Y O"},
      {"1 2", {WarningKind::kNotANumber}, "Z"},
      {"1 2 3 4", {WarningKind::kExtraNumber}, "4"},
      {"1\t2 3 4", {WarningKind::kTabInRecord}, ""},
      {"1 2 3\t", {WarningKind::kTabInRecord}, ""},
      {"1 2 3 corner\tpost", {WarningKind::kTabInRecord}, ""},  // in the label
      {"1 O\t 3", {WarningKind::kTabInRecord}, ""},             // in a text that is no number
      {"1 2 3e1\t", {WarningKind::kTabInRecord}, ""},           // in one the scanner reads
      {"1 O 3,4 5 6", {WarningKind::kCommaInLine, WarningKind::kCommaInLine}, ""},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.line);
    OneLine one(c.line);
    RecordReader& reader = one.reader;
    Kept kept;
    VertexChecks checks(kept);
    while (const std::string* record = reader.next_record()) checks.check(reader, *record);
    ASSERT_EQ(kept.said.size(), c.kinds.size());
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      EXPECT_EQ(kept.said[i].kind, c.kinds[i]);
      EXPECT_EQ(kept.said[i].place.line, 1u);  // one line, cut by a comma
    }
    if (!c.kinds.empty()) {
      EXPECT_EQ(kept.said[0].detail, c.detail);
    }
  }
}

// Where values are written, a coordinate that is no number stops the record
// with the scanner's failure, once its comma or tab is said and without the
// warning that it goes in as it stands; digits a tab or line end would join
// are no number either; a missing coordinate is still 0 and a warning.
TEST(VertexChecks, WholeNumbersRefuseWhatIsNoNumber) {
  struct Case {
    const char* line;
    int failure;
    std::vector<WarningKind> kinds;
  };
  const std::vector<Case> cases{
      {"1 O 3", code::kTypeMismatch, {}},
      {"6\t3\t0 1 2", code::kTypeMismatch, {WarningKind::kTabInRecord}},
      {"1 1e999 3", code::kOverflow, {}},
      {"1 2", 0, {WarningKind::kNotANumber}},
      {"&H10 .5 5!", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OneLine one(c.line);
    RecordReader& reader = one.reader;
    Kept kept;
    VertexChecks checks(kept, true);
    int failure = 0;
    try {
      checks.check(reader, reader.read_record());
    } catch (const RunFailure& raised) {
      failure = raised.code();
    }
    EXPECT_EQ(failure, c.failure);
    ASSERT_EQ(kept.said.size(), c.kinds.size());
    for (std::size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(kept.said[i].kind, c.kinds[i]);
    // The holding modes read the values themselves: only the joining bytes.
    kept.said.clear();
    reader.close();
    reader.open("in.vtx");
    bool refused = false;
    try {
      checks.check_texts(reader, vertex_record_texts(reader.read_record()));
    } catch (const RunFailure&) {
      refused = true;
    }
    EXPECT_EQ(refused, std::string(c.line).find('\t') != std::string::npos);
  }
}

// The values of a run of records, the Z of one mostly that of the one
// before, whether read again or not: a missing text counts as 0.
TEST(VertexChecks, EachRecordGivesItsOwnValues) {
  MemoryPlatform platform;
  platform.file_system.add_file("/work/in.vtx",
                                "1 2 0.5\r\n3 4 0.5\r\n5 6 .5\r\n-7 8 0.5\r\n9 1e1\r\n"
                                "11 12 0.5\r\n13 14 12345678.5\r\n15 16 12345678.5\r\n");
  const std::vector<std::array<double, 3>> expected{
      {1, 2, 0.5}, {3, 4, 0.5},   {5, 6, 0.5},          {-7, 8, 0.5},
      {9, 10, 0},  {11, 12, 0.5}, {13, 14, 12345678.5}, {15, 16, 12345678.5}};
  RecordReader reader(platform);
  reader.open("in.vtx");
  Kept kept;
  VertexChecks checks(kept);
  constexpr std::array<double, 3> kMissingZ{9, 10, 0};
  for (const std::array<double, 3>& values : expected) {
    EXPECT_EQ(checks.check(reader, reader.read_record()), values);
    EXPECT_EQ(checks.numbers(), values != kMissingZ);
  }
  ASSERT_EQ(kept.said.size(), 1u);
  EXPECT_EQ(kept.said[0].detail, "Z");
}

}  // namespace
}  // namespace trivert
