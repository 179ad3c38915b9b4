/*
 * Calls answer_arguments in the same process with a made-up argument vector and compares the exit
 * status and the text on each standard stream. The streams are swapped for string buffers during
 * the call. The help text is checked by phrases and by line width, not word for word, so it can be
 * reworded around them.
 */
#include "conversion/command_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace trivert {
namespace {

struct Answered {
  int status;
  std::string out;
  std::string err;
};

// Runs answer_arguments on "trivert" followed by `arguments`, with both
// standard streams captured.
Answered answer(std::initializer_list<const char*> arguments) {
  // The program's own name comes first, as main would receive it.
  std::vector<std::string> texts{"trivert"};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // Pointers are taken only once all strings are in place, since a growing vector would move them.
  for (std::string& text : texts) argv.push_back(text.data());
  // The closing null is not counted: for "--help" the count is 2 and the vector holds 3 entries.
  argv.push_back(nullptr);
  std::ostringstream out, err;
  std::streambuf* old_out = std::cout.rdbuf(out.rdbuf());
  std::streambuf* old_err = std::cerr.rdbuf(err.rdbuf());
  const int status = answer_arguments(static_cast<int>(texts.size()), argv.data());
  // Both buffers are put back before the local string streams end; otherwise std::cout and
  // std::cerr would write to destroyed objects.
  std::cout.rdbuf(old_out);
  std::cerr.rdbuf(old_err);
  return {status, out.str(), err.str()};
}

TEST(CommandLine, HelpNamesTheQuestionsTheAnswerSourceTheLineEndsAndTheNameRules) {
  const Answered help = answer({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* part :
       {"Usage: trivert", "Input  Filename", "Output Filename",
        "Is the data file a Z Axis Extrusion (y/n)", "Enter Z Extrusion Value", "standard input",
        "printf 'in.vtx\\nout.inc\\nn\\n' | trivert", "trivert <<EOF", "LF or with CR LF",
        "first line end", "seven header lines", "eight-plus-three", "at most eight characters",
        "commented.vtx"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
}

TEST(CommandLine, HelpNamesThePreview) {
  const std::string help = answer({"--help"}).out;
  EXPECT_NE(help.find("       trivert --preview SCENE [PICTURE]\n"), std::string::npos);
  // The line break and two blanks find the entry in the option list and not the usage line further
  // up, which is indented more deeply. The next search starts there, so the description must
  // follow its option.
  const std::size_t option = help.find("\n  --preview ");
  ASSERT_NE(option, std::string::npos);
  EXPECT_NE(help.find("draw a scene file as an SVG picture", option), std::string::npos);
}

TEST(CommandLine, HelpFitsAnEightyColumnTerminal) {
  std::istringstream lines(answer({"--help"}).out);
  // The limit is 79 because some terminals wrap as soon as column 80 is filled. The failing line
  // is printed with the result.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

TEST(CommandLine, VersionIsOneLine) {
  const Answered version = answer({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "trivert 2.0\n");
  EXPECT_EQ(version.err, "");
}

TEST(CommandLine, AnythingElseGivesTheUsageOnStandardErrorAndStatusTwo) {
  const std::string usage = answer({"--help"}).out;
  for (auto arguments : {std::initializer_list<const char*>{"-h"},
                         {"--HELP"},
                         {""},
                         {"in.vtx"},
                         {"--help", "--version"},
                         {"--version", "x"}}) {
    const Answered wrong = answer(arguments);
    EXPECT_EQ(wrong.status, 2) << *arguments.begin();
    EXPECT_EQ(wrong.out, "") << *arguments.begin();
    EXPECT_EQ(wrong.err, usage) << *arguments.begin();
  }
}

}  // namespace
}  // namespace trivert
