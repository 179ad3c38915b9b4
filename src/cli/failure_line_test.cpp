/*
 * Checks warning lines as whole strings where the wording matters, and by fragments where only a
 * place or a count does. The shared request has a control byte in its input name, so each expected
 * line also shows the name escaped.
 */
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

TEST(WarningLine, NamesTheRecordOrTheWholeFileAndSaysErrorWhenStrict) {
  const Warning at_record{WarningKind::kEqualVertices, 12, {}};
  EXPECT_EQ(warning_line(at_record, request_for(false)),
            "trivert: in\\x01.vtx:12: warning: this vertex equals the one before it: a triangle "
            "of zero area\n");
  EXPECT_EQ(warning_line(at_record, request_for(true)),
            "trivert: in\\x01.vtx:12: error: this vertex equals the one before it: a triangle of "
            "zero area\n");
  const Warning whole{WarningKind::kNoTriangle, 0, "header 3"};
  EXPECT_EQ(warning_line(whole, request_for(false)),
            "trivert: in\\x01.vtx: warning: no triangle at all: the file holds 3 records, fewer "
            "than the seven header records\n");
  // A note is no error, strict or not.
  const Warning note{WarningKind::kFanSlivers, 0, "7"};
  EXPECT_TRUE(warning_line(note, request_for(true)).starts_with("trivert: in\\x01.vtx: note: 7 "));
}

TEST(WarningLine, ACoordinateTextIsShownEscaped) {
  // The escape byte must come out as \e, or printing the warning would send a control sequence to
  // the terminal.
  const Warning warning{WarningKind::kNotANumber, 8, "X 1\x1b[2J"};
  EXPECT_EQ(warning_line(warning, request_for(false)),
            "trivert: in\\x01.vtx:8: warning: the X coordinate '1\\e[2J' is not a number (a "
            "letter O for a zero?); it goes into the scene as it stands\n");
}

TEST(WarningLines, TenThenTheCountByKindWhileNotesStayOutsideTheCap) {
  WarningTally tally;
  // The tabs take records 8 to 19. The first ten, up to 17, fill the cap, so 18 must not appear.
  // The note is kept beyond it, making 11 kept, while the total stays 12 + 3 = 15. The closing
  // line then counts 15 - 10 = 5: two tabs and three equal vertices.
  for (int i = 0; i < 12; ++i) tally.warn({WarningKind::kTabInRecord, 8u + i, {}});
  tally.warn({WarningKind::kFanSlivers, 0, "3"});
  for (int i = 0; i < 3; ++i) tally.warn({WarningKind::kEqualVertices, 30u + i, {}});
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

}  // namespace
}  // namespace trivert
