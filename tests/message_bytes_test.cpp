// Outside text in messages: every file name and argument a message shows
// reaches standard error with its control bytes escaped, at every place
// that shows one, so that no name can clear or retitle the terminal or
// forge a line of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_runner.h"

namespace trivert::testing {
namespace {

const std::string kHeader = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\nh7\r\n";

// Bytes that would act on a terminal or fake a message if shown raw.
const std::vector<std::string> kHostile = {
    "\x1b]2;PWNED\a\x1b[2J",
    "a\ntrivert: b.vtx",
    "\r\x7f\x01\x1b[31m",
};

struct Site {
  const char* what;
  int status;
  std::vector<std::string> (*arguments)(const std::string& hostile);
};

const Site kSites[] = {
    {"missing input", 1,
     [](const std::string& h) {
       return std::vector<std::string>{h + ".vtx", "o.inc"};
     }},
    {"refused output", 1,
     [](const std::string& h) {
       return std::vector<std::string>{"in.vtx", "no" + h + "/o.inc"};
     }},
    {"bad offset", 2,
     [](const std::string& h) {
       return std::vector<std::string>{"--extrude", h, "in.vtx", "o.inc"};
     }},
    {"bad object name", 2,
     [](const std::string& h) {
       return std::vector<std::string>{"--name", h, "in.vtx", "o.inc"};
     }},
    {"unknown option", 2,
     [](const std::string& h) {
       return std::vector<std::string>{"--bogus" + h, "in.vtx", "o.inc"};
     }},
    {"too many names", 2,
     [](const std::string& h) {
       return std::vector<std::string>{"in.vtx", "o.inc", h};
     }},
    {"missing scene", 1,
     [](const std::string& h) {
       return std::vector<std::string>{"--preview", h + ".inc"};
     }},
};

bool is_control(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

TEST(MessageBytes, NoControlByteOfANameOrArgumentReachesStandardError) {
  TempFolder folder;
  folder.write("in.vtx", kHeader + "1 2 3\r\n");
  const std::string help = run_with_arguments(folder, {"--help"}).output;
  const std::string wrong_use_tail =
      help.substr(0, help.find("\n\n") + 1) + "Try 'trivert --help' for more.\n";
  for (const Site& site : kSites) {
    for (const std::string& hostile : kHostile) {
      const RunResult run = run_with_arguments(folder, site.arguments(hostile));
      SCOPED_TRACE(site.what);
      EXPECT_EQ(run.status, site.status) << run.errors;
      ASSERT_TRUE(run.errors.starts_with("trivert: ")) << run.errors;
      const std::size_t first_end = run.errors.find('\n');
      ASSERT_NE(first_end, std::string::npos);
      const std::string first = run.errors.substr(0, first_end);
      EXPECT_TRUE(std::none_of(first.begin(), first.end(), is_control)) << first;
      const std::string rest = run.errors.substr(first_end + 1);
      EXPECT_EQ(rest, site.status == 2 ? wrong_use_tail : "") << first;
      EXPECT_EQ(folder.read("in.vtx"), kHeader + "1 2 3\r\n");
    }
  }
}

}  // namespace
}  // namespace trivert::testing
