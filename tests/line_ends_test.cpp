// Vertex lists and answers whose lines end with a line feed alone, as Linux
// and macOS tools write them: each gives what the same text with CR LF gives.
// A stream whose first line end is CR LF keeps the old reading.
#include <gtest/gtest.h>

#include <cstdlib>

#include "program_runner.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

std::string with_line_feeds(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\r\n") == 0) continue;  // the CR of a CR LF
    out += text[i];
  }
  return out;
}

struct ListCase {
  const char* label;
  std::string list;       // as it is converted
  std::string reference;  // the CR LF list that must give the same scene
  std::string offset;     // empty: polygon mode
};

ListCase lf_of(const char* label, const std::string& cr_lf, const std::string& offset = "") {
  return {label, with_line_feeds(cr_lf), cr_lf, offset};
}

std::string many_vertices(int count) {
  std::string list = kHeaderInput;
  for (int i = 0; i < count; ++i) {
    list += std::to_string(i) + ".25 " + std::to_string(i % 17) + " -." + std::to_string(i % 9) +
            "\r\n";
  }
  return list;
}

RunResult convert(const TempFolder& folder, const std::string& list, const std::string& offset) {
  folder.write("in.vtx", list);
  const bool extrude = !offset.empty();
  return run_trivert(folder, answers("in.vtx", "out.inc", extrude ? "y" : "n", offset));
}

class LineFeedList : public ::testing::TestWithParam<ListCase> {};

TEST_P(LineFeedList, GivesTheSceneOfItsCrLfForm) {
  const ListCase& c = GetParam();
  TempFolder reference;
  const RunResult expected = convert(reference, c.reference, c.offset);
  TempFolder folder;
  const RunResult run = convert(folder, c.list, c.offset);
  EXPECT_EQ(run.status, expected.status) << run.output;
  EXPECT_EQ(run.output, expected.output);
  EXPECT_EQ(folder.read("out.inc"), reference.read("out.inc"));
  EXPECT_EQ(folder.read("in.vtx"), c.list);
}

const std::string kPentagon = kHeaderInput + "0 0 0\r\n4 0 0\r\n5 3 0\r\n2 5 0\r\n-1 3 0\r\n";

INSTANTIATE_TEST_SUITE_P(
    Lists, LineFeedList,
    ::testing::Values(
        lf_of("Polygon", kPentagon), lf_of("Extrusion", kPentagon + "0 0 0\r\n", "2.5"),
        lf_of("NoFinalLineEnd", kHeaderInput + "1 2 3\r\n4 5 6\r\n7 8 9"),
        lf_of("BlankAndCommentLines",
              "/* h1 */\r\n\r\nh3\r\nh4\r\nh5\r\nh6\r\nh7\r\n/* c */\r\n1 2 3\r\n\r\n   \r\n"
              "/* d, e */\r\n4 5 6\r\n\r\n7 8 9\r\n"),
        lf_of("QuotedHeaderWithComma",
              "\"a, b\"\r\n\"over\r\ntwo lines\"\r\nh3\r\nh4\r\nh5\r\nh6\r\n1 2 3\r\n4 5 6\r\n7 8 "
              "9\r\n"),
        lf_of("LongerThanOneRecordMay", many_vertices(3000)),
        lf_of("LongerThanOneRecordMayExtruded", many_vertices(3000), "-1.5"),
        lf_of("CtrlZEndsTheData", kPentagon + "\x1a" + "9 9 9\r\n"),
        lf_of("FirstLineEndPastTheLimit", std::string(40000, 'x') + "\r\n" + kPentagon),
        // A first line end of CR LF: the lone line feeds behind it end nothing.
        ListCase{"CrLfFirst", kHeaderInput + "1 2 3\r\n4 5\n 6\r\n7 8 9\n",
                 kHeaderInput + "1 2 3\r\n4 5 6\r\n7 8 9", ""}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.label); });

// Answers from a here-document, as a shell script gives them.
RunResult run_with_here_document(const TempFolder& folder, const std::string& lines) {
  const std::string script = "cd " + shell_quote(folder.path().string()) + " && { " +
                             shell_quote(TRIVERT_BINARY) + " > .stdout 2> .stderr <<'EOF'\n" +
                             lines + "EOF\necho $? > .status; }";
  if (std::system(script.c_str()) != 0) ADD_FAILURE() << "shell failed";
  return {std::atoi(folder.read(".status").c_str()), folder.read(".stdout"),
          folder.read(".stderr")};
}

struct AnswersCase {
  const char* label;
  std::string offset;  // empty: polygon mode
  bool here_document;
  std::string answers;  // for the piped form
};

class LineFeedAnswers : public ::testing::TestWithParam<AnswersCase> {};

TEST_P(LineFeedAnswers, ConvertAsCrLfAnswersDo) {
  const AnswersCase& c = GetParam();
  const std::string extrusion = c.offset.empty() ? "n" : "y";
  TempFolder reference;
  reference.write("in.vtx", kPentagon);
  const RunResult expected =
      run_trivert(reference, answers("in.vtx", "out.inc", extrusion, c.offset));
  ASSERT_EQ(expected.status, 0) << expected.output;

  TempFolder folder;
  folder.write("in.vtx", kPentagon);
  const RunResult run =
      c.here_document ? run_with_here_document(folder, c.answers) : run_trivert(folder, c.answers);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, expected.output);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(folder.read("out.inc"), reference.read("out.inc"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LineFeedAnswers,
    ::testing::Values(
        AnswersCase{"HereDocumentPolygon", "", true, "in.vtx\nout.inc\nn\n"},
        AnswersCase{"HereDocumentExtrusion", "2.5", true, "in.vtx\nout.inc\ny\n2.5\n"},
        AnswersCase{"PrintfLineFeeds", "", false, "in.vtx\nout.inc\nn\n"},
        AnswersCase{"CrLf", "2.5", false, "in.vtx\r\nout.inc\r\ny\r\n2.5\r\n"},
        // After a first CR LF a lone line feed is still ignored.
        AnswersCase{"CrLfFirstThenLineFeeds", "", false, "in.vtx\r\nout\n.inc\r\n\nn\r\n"}),
    [](const ::testing::TestParamInfo<AnswersCase>& info) {
      return std::string(info.param.label);
    });

}  // namespace
}  // namespace trivert::testing
