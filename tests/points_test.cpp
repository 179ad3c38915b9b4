// --points against the built program: point lists as spreadsheets, CAD and
// GIS programs export them convert to the same triangles, with the same
// texts, as the same points written as a vertex list, in every mode and
// format; what is not a point is refused with its line and column.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "robustness_checks.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

using Point = std::array<std::string, 3>;

// An L-shaped outline closed by its first point, with texts the scene keeps
// as written ("3.00") and one it tidies ("-.5" becomes "-0.5").
const std::vector<Point> kOutline = {{"-.5", "0", "0"},  {"4.5", "0", "0"},  {"4.5", "1.25", "0"},
                                     {"1", "1.25", "0"}, {"1", "3.00", "0"}, {"-.5", "3.00", "0"},
                                     {"-.5", "0", "0"}};

// How one program writes a list.
struct Export {
  const char* name;
  std::string separator;
  std::string line_end;
  std::string before;  // what stands before the points: a heading, comments
  std::string after;   // behind each point's last number
  bool two_columns = false;
  bool last_line_end = true;
};

std::string exported(const Export& how) {
  std::string list = how.before;
  for (std::size_t i = 0; i < kOutline.size(); ++i) {
    const Point& p = kOutline[i];
    list += p[0] + how.separator + p[1];
    if (!how.two_columns) list += how.separator + p[2];
    list += how.after;
    if (i + 1 < kOutline.size() || how.last_line_end) list += how.line_end;
  }
  return list;
}

// The same points as a vertex list: seven header lines, then "x y z".
std::string vertex_list() {
  std::string list = kHeaderInput;
  for (const Point& p : kOutline) list += p[0] + " " + p[1] + " " + p[2] + "\r\n";
  return list;
}

// name, separator, line end, before the points, after each point, two
// columns, a line end after the last.
const Export kExports[] = {
    {"CsvWithoutHeading", ",", "\n", "", "", false, true},
    {"CsvWithHeading", ",", "\r\n", "X,Y,Z\r\n", "", false, true},
    {"CsvWithQuotedHeading", ", ", "\n", "\"x\", \"y\", \"z\"\n", "", false, true},
    {"TabSeparated", "\t", "\n", "x\ty\tz\n", "", false, true},
    {"Semicolons", ";", "\r\n", "X;Y;Z\r\n", "", false, true},
    {"TwoColumns", ",", "\n", "easting,northing\n", "", true, true},
    {"CarriageReturns", " ", "\r", "", "", false, true},
    {"ByteOrderMark", ",", "\r\n", "\xEF\xBB\xBFX,Y,Z\r\n", "", false, true},
    {"CommentsAndBlankLines", " ; ", "\n", "# exported points\n\n  # the outline\n\n", "", false,
     true},
    {"MixedSeparatorsNoLastLineEnd", " ,\t", "\n", "", "", false, false},
    {"SpreadsheetEmptyColumns", ",", "\r\n", "x,y,z,,\r\n", ",,", false, true},
    {"PaddedColumns", "    ", "\r\n", "      x       y       z\r\n", "   ", false, true},
};

struct Mode {
  const char* name;
  std::vector<std::string> options;
};

const Mode kModes[] = {
    {"fan", {}},
    {"walls", {"--extrude", "2"}},
    {"filled", {"--triangulate"}},
    {"solid", {"--extrude", "2", "--solid"}},
};

const char* const kFormats[] = {"scene", "obj", "stl"};

// What comes after the header records: past the seventh CR LF of a scene,
// past the "#" lines of OBJ; STL has none.
std::string past_header(const std::string& bytes, const std::string& format) {
  if (format == "stl") return bytes;
  std::size_t at = 0;
  if (format == "scene") {
    for (int i = 0; i < 7 && at != std::string::npos; ++i) at = bytes.find("\r\n", at) + 2;
    return bytes.substr(at);
  }
  while (bytes.compare(at, 1, "#") == 0) at = bytes.find('\n', at) + 1;
  return bytes.substr(at);
}

RunResult convert(const TempFolder& folder, std::vector<std::string> options,
                  const std::string& input, const std::string& output) {
  options.push_back(input);
  options.push_back(output);
  return run_with_arguments(folder, options);
}

class ExportedList : public ::testing::TestWithParam<Export> {};

TEST_P(ExportedList, ConvertsAsTheSameVertexListInEveryModeAndFormat) {
  TempFolder folder;
  folder.write("p.csv", exported(GetParam()));
  folder.write("v.vtx", vertex_list());
  for (const Mode& mode : kModes) {
    for (const std::string format : kFormats) {
      SCOPED_TRACE(std::string(mode.name) + " " + format);
      std::vector<std::string> options = mode.options;
      options.insert(options.end(), {"--format", format});
      const RunResult list = convert(folder, options, "v.vtx", "v.out");
      options.emplace_back("--points");
      const RunResult points = convert(folder, options, "p.csv", "p.out");
      EXPECT_EQ(list.status, 0) << list.errors;
      EXPECT_EQ(points.status, 0) << points.errors;
      EXPECT_EQ(points.errors, list.errors);
      const std::string expected = past_header(folder.read("v.out"), format);
      EXPECT_GT(expected.size(), 100U);
      EXPECT_EQ(past_header(folder.read("p.out"), format), expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Points, ExportedList, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Points, StandardInputReadsAsAFile) {
  TempFolder folder;
  folder.write("p.csv", exported(kExports[1]));
  const RunResult file = convert(folder, {"--points"}, "p.csv", "file.inc");
  const RunResult piped =
      run_with_arguments(folder, {"--points", "-", "-"}, "", folder.read("p.csv"));
  EXPECT_EQ(file.status, 0);
  EXPECT_EQ(piped.status, 0) << piped.errors;
  EXPECT_EQ(past_header(piped.output, "scene"), past_header(folder.read("file.inc"), "scene"));
}

// The header records name the input and the options, as comments of each
// format.
TEST(Points, HeaderRecordsNameTheInputAndTheOptions) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "lists");
  folder.write("lists/p.csv", "0 0\n1 0\n1 1\n0 0\n");
  ASSERT_EQ(convert(folder, {"--points", "--extrude", "2.5", "--solid", "--name", "Plate"},
                    "lists/p.csv", "p.inc")
                .status,
            0);
  const std::string header =
      lines({"/* trivert 2.0: triangles of a point list */", "/* input: lists/p.csv */",
             "/* options: --points --extrude 2.5 --solid --name Plate */",
             "/* triangles: a closed solid, offset 2.5 */", "/* object: Plate */",
             "/* format: scene */", "/* points: one a line, X Y or X Y Z */", ""});
  EXPECT_EQ(folder.read("p.inc").substr(0, header.size()), header);
  ASSERT_EQ(convert(folder, {"--points", "--format", "obj"}, "lists/p.csv", "p.obj").status, 0);
  const std::string obj = folder.read("p.obj");
  EXPECT_EQ(obj.substr(0, obj.find("o Name")),
            "# trivert 2.0: triangles of a point list\n# input: lists/p.csv\n"
            "# options: --points --format obj\n# triangles: a fan around the first point\n"
            "# object: Name\n# format: obj\n# points: one a line, X Y or X Y Z\n");
}

// The warnings of the modes name the point list's own lines, which a heading,
// comments and blank lines put apart from the points' order.
struct Warned {
  const char* name;
  std::vector<std::string> options;
  std::string list;
  std::string line;  // the first warning line, after "trivert: p.csv:"
  int status = 0;    // without --strict: 1 where the finding is an error anyway
};

const Warned kWarned[] = {
    {"FanFolds",
     {},
     "x,y\n# concave\n0,0\n4,0\n4,4\n3,1\n0,4\n",
     "6: warning: 1 fan triangle turns back"},
    {"EqualVertices",
     {},
     "x y z\n\n0 0 0\n4 0 0\n4 0 0\n0 4 0\n",
     "5: warning: this vertex equals the one before it"},
    {"OpenOutline",
     {"--extrude", "1"},
     "0;0\n4;0\n4;4\n",
     "3: warning: the outline does not end at its first corner"},
    {"RingsCross",
     {"--triangulate"},
     "X\tY\n\n0\t0\n4\t4\n4\t0\n0\t4\n0\t0\n",
     "3: warning: the outline crosses itself: the edge of lines 3-4 crosses the edge of lines "
     "5-6"},
    {"NoTriangle", {}, "x,y,z\n0,0,0\n1,1,1\n", " error: no triangle at all", 1},
};

class WarnedList : public ::testing::TestWithParam<Warned> {};

TEST_P(WarnedList, NamesTheLineAndIsAnErrorWhenStrict) {
  const Warned& warned = GetParam();
  TempFolder folder;
  folder.write("p.csv", warned.list);
  std::vector<std::string> options = warned.options;
  options.emplace_back("--points");
  const RunResult said = convert(folder, options, "p.csv", "p.inc");
  EXPECT_EQ(said.status, warned.status);
  EXPECT_TRUE(said.errors.starts_with("trivert: p.csv:" + warned.line)) << said.errors;
  options.emplace_back("--strict");
  const RunResult strict = convert(folder, options, "p.csv", "strict.inc");
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.errors.find(": error: "), std::string::npos) << strict.errors;
  EXPECT_EQ(past_header(folder.read("strict.inc"), "scene"),
            past_header(folder.read("p.inc"), "scene"));
}

INSTANTIATE_TEST_SUITE_P(Points, WarnedList, ::testing::ValuesIn(kWarned),
                         [](const auto& info) { return std::string(info.param.name); });

// A line that is not a point ends the conversion with one line naming its
// line and column, and exit status 1.
struct Refused {
  const char* name;
  std::string list;
  std::string line;  // after "trivert: p.csv:"
};

const Refused kRefused[] = {
    {"DecimalComma", "6,25;3,5;0\n",
     "1:1: a decimal comma in '6,25': write decimals with a point, as '6.25'"},
    {"DecimalCommaBetweenTabs", "x\ty\n1\t2,5\t0\n", "2:3: a decimal comma in '2,5'"},
    {"DecimalCommasOfTwoNumbers", "0,5 1,5\n", "1:1: a decimal comma in '0,5'"},
    {"FourthNumber", "1 2 3\n1 2 3 4\n", "2:7: a fourth number, '4': a point is two or three"},
    {"WordInACoordinate", "x,y,z\n1,2,3\n1,two,3\n", "3:3: 'two' is not a number"},
    {"SecondHeading", "x,y\nX,Y\n", "2:1: 'X' is not a number"},
    {"HeadingWithANumber", "Point 1\n0 0\n", "1:1: 'Point' is not a number"},
    {"LetterOForZero", "1 O 2\n", "1:3: 'O' is not a number"},
    {"OneNumber", "1 2\n3\n", "2:1: only one number, '3'"},
    {"EmptyField", "1,,2\n", "1:3: an empty field"},
    {"LeadingSeparator", ";1;2\n", "1:1: an empty field"},
    {"CarriageReturnLines", "1 2 3\r4 5 6 7\r", "2:7: a fourth number"},
    {"LineFeedsAfterCrLf", "1 2 3\r\n4 5 6\n1 2 x\n", "3:5: 'x' is not a number"},
    {"ColumnAfterByteOrderMark",
     "\xEF\xBB\xBF"
     "1 2 x\n",
     "1:5: 'x' is not a number"},
    {"QuotedNumber", "0,0\n\"1\",\"2\"\n", "2:1: '\"1\"' is not a number"},
    {"NulByte", std::string("1 2\0 3\n", 7), "1:3: '2\\x00' is not a number"},
    {"InvalidUtf8", "1 \xFF\xFE 3\n", "1:3: '\xFF\xFE' is not a number"},
};

class RefusedList : public ::testing::TestWithParam<Refused> {};

// The old output stays as it was, and nothing is left beside it.
TEST_P(RefusedList, NamesTheLineAndColumnAndReplacesNothing) {
  TempFolder folder;
  folder.write("p.csv", GetParam().list);
  folder.write("p.inc", "the old scene");
  const RunResult run = convert(folder, {"--points"}, "p.csv", "p.inc");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.errors.starts_with("trivert: p.csv:" + GetParam().line)) << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  EXPECT_EQ(folder.read("p.inc"), "the old scene");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / ".p.inc.trivert-new"));
}

INSTANTIATE_TEST_SUITE_P(Points, RefusedList, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// Bad input ends with a clear line or a result, in bounded time and memory.
TEST(PointsBadInput, LineLongerThanARecordIsRefusedInBoundedMemory) {
  TempFolder folder;
  {
    std::ofstream list(folder.path() / "p.csv", std::ios::binary);
    list << "0 0\n1 0\n";
    const std::string block(1 << 20, '7');
    for (int i = 0; i < 64; ++i) list << block;  // 64 MiB, no line end
  }
  const bool measured = can_measure_memory();
  const RunResult run = run_with_arguments(folder, {"--points", "p.csv", "p.inc"},
                                           measured ? measuring_prefix() : "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "trivert: p.csv:3:32767: a line longer than 32,766 bytes\n");
  if (measured) {
    EXPECT_LT(peak_kilobytes(folder), 64 * 1024);
  }
}

// Ten million lines, all but three empty or comments: a result, in the same
// memory as a short list.
TEST(PointsBadInput, TenMillionLinesInFlatMemory) {
  if (!can_measure_memory()) GTEST_SKIP() << "/usr/bin/time is not installed";
  long peaks[2] = {};
  const int counts[2] = {10, 10'000'000};
  for (int i = 0; i < 2; ++i) {
    TempFolder folder;
    {
      std::ofstream list(folder.path() / "p.csv", std::ios::binary);
      list << "0,0\n";
      for (int n = 0; n < counts[i] / 2; ++n) list << "\n#\n";
      list << "1,0\n1,1\n";
    }
    const RunResult run =
        run_with_arguments(folder, {"--points", "p.csv", "p.inc"}, measuring_prefix());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(triangle_texts(folder.read("p.inc")).size(), 1U);
    peaks[i] = peak_kilobytes(folder);
  }
  EXPECT_LT(peaks[1], peaks[0] + 1024) << "ten lines: " << peaks[0] << " KB";
}

}  // namespace
}  // namespace trivert::testing
