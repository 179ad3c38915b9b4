#include "cli/failure_line.h"

#include <gtest/gtest.h>

#include <string>

namespace trivert {
namespace {

ConversionRequest request_for(bool strict) {
  ConversionRequest request;
  // The hex escape ends at the point, which is no hex digit, so this is byte 1 followed by .vtx.
  request.input = "in\x01.vtx";
  request.output = "out.inc";
  request.strict = strict;
  return request;
}

TEST(WarningLine, NamesTheLineOrTheWholeFileAndSaysErrorWhenStrict) {
  const Warning at_record{WarningKind::kEqualVertices, {12, 1}, {}};
  EXPECT_EQ(warning_line(at_record, request_for(false)),
            "trivert: in\\x01.vtx:12: warning: this vertex equals the one before it: a triangle "
            "of zero area\n");
  EXPECT_EQ(warning_line(at_record, request_for(true)),
            "trivert: in\\x01.vtx:12: error: this vertex equals the one before it: a triangle of "
            "zero area\n");
  // After a comma the record starts inside its line: the column too.
  const Warning in_line{WarningKind::kCommaInLine, {7, 12}, {}};
  EXPECT_TRUE(warning_line(in_line, request_for(false)).starts_with("trivert: in\\x01.vtx:7:12: "));
  // No triangle is an error, strict or not.
  const Warning whole{WarningKind::kNoTriangle, {}, "header 3"};
  EXPECT_EQ(warning_line(whole, request_for(false)),
            "trivert: in\\x01.vtx: error: no triangle at all: the file holds 3 records, fewer "
            "than the seven header records\n");
  // A note is no error, strict or not.
  const Warning note{WarningKind::kFanSlivers, {}, "7"};
  EXPECT_TRUE(warning_line(note, request_for(true)).starts_with("trivert: in\\x01.vtx: note: 7 "));
}

TEST(WarningLine, ACoordinateTextIsShownEscaped) {
  const Warning warning{WarningKind::kNotANumber, {8, 1}, "X 1\x1b[2J"};
  EXPECT_EQ(warning_line(warning, request_for(false)),
            "trivert: in\\x01.vtx:8: warning: the X coordinate '1\\e[2J' is not a number (a "
            "letter O for a zero?); it goes into the scene as it stands\n");
}

TEST(WarningLines, TenThenTheCountByKindWhileNotesStayOutsideTheCap) {
  WarningTally tally;
  for (int i = 0; i < 12; ++i) tally.warn({WarningKind::kTabInRecord, {8u + i, 1}, {}});
  tally.warn({WarningKind::kFanSlivers, {}, "3"});
  for (int i = 0; i < 3; ++i) tally.warn({WarningKind::kEqualVertices, {30u + i, 1}, {}});
  EXPECT_EQ(tally.total(), 15u);
  EXPECT_EQ(tally.count(WarningKind::kTabInRecord), 12u);
  ASSERT_EQ(tally.kept().size(), 11u);
  const std::string lines = warning_lines(tally, request_for(false));
  EXPECT_NE(lines.find("in\\x01.vtx:17: warning: a tab"), std::string::npos);
  EXPECT_EQ(lines.find("in\\x01.vtx:18:"), std::string::npos);
  EXPECT_NE(lines.find("note: 3 slivers"), std::string::npos);
  EXPECT_TRUE(lines.ends_with("trivert: in\\x01.vtx: 5 more warnings (2 tabs, 3 equal vertices)\n"))
      << lines;
  EXPECT_TRUE(warning_lines(tally, request_for(true))
                  .ends_with(": 5 more errors (2 tabs, 3 equal vertices)\n"));
}

// Ten warnings never hide an error: it is kept beside them, and errors that
// are not shown are counted as such.
TEST(WarningLines, AnErrorAfterTenWarningsIsShown) {
  WarningTally tally;
  for (int i = 0; i < 11; ++i) tally.warn({WarningKind::kTabInRecord, {8u + i, 1}, {}});
  for (int i = 0; i < 12; ++i) {
    tally.warn({WarningKind::kNoHeight, {40u + i, 1}, "100000000 1E+08"});
  }
  EXPECT_EQ(tally.errors(), 12u);
  const std::string lines = warning_lines(tally, request_for(false));
  EXPECT_NE(lines.find("in\\x01.vtx:40: error: the top Z 1E+08 does not lie beyond the bottom "
                       "Z 100000000: single precision keeps about seven digits"),
            std::string::npos)
      << lines;
  EXPECT_EQ(lines.find("in\\x01.vtx:50:"), std::string::npos);
  EXPECT_TRUE(lines.ends_with(": 3 more warnings and errors (1 tabs, 2 solids of no height)\n"))
      << lines;
}

TEST(FailureLine, NamesTheLineAndTheColumnWhereTheRecordStarts) {
  CommandLineOutcome outcome;
  outcome.failure = RunFailure(code::kTypeMismatch, {Area::kNumbers, 1});
  outcome.concern = FailureConcern::kInputRecord;
  outcome.place = {9, 1};
  EXPECT_EQ(failure_line(outcome, request_for(false)), "trivert: in\\x01.vtx:9: Type mismatch\n");
  outcome.place = {7, 6};
  EXPECT_EQ(failure_line(outcome, request_for(false)), "trivert: in\\x01.vtx:7:6: Type mismatch\n");
  outcome.concern = FailureConcern::kOutput;
  EXPECT_EQ(failure_line(outcome, request_for(false)), "trivert: out.inc: Type mismatch\n");
}

}  // namespace
}  // namespace trivert
