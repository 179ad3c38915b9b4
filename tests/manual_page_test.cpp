// The manual page doc/trivert.1 is the program's full reference: it must
// render without a single formatter warning (a warning is usually text that
// silently vanished or a request that did not do what it looks like), and it
// must name the version the program reports.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "program_runner.h"

namespace trivert::testing {
namespace {

std::filesystem::path manual_page() {
  return examples_folder().parent_path() / "doc" / "trivert.1";
}

struct Command {
  int status = -1;
  std::string output;  // standard output and standard error together
};

Command run_command(const std::string& command) {
  Command run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> block{};
  std::size_t got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), pipe)) > 0) {
    run.output.append(block.data(), got);
  }
  run.status = ::pclose(pipe);
  return run;
}

TEST(ManualPage, RendersWithoutAWarning) {
  if (run_command("command -v groff").status != 0) GTEST_SKIP() << "groff is not installed";
  ASSERT_TRUE(std::filesystem::exists(manual_page())) << manual_page();
  const Command render =
      run_command("groff -man -Tutf8 -ww -z " + shell_quote(manual_page().string()));
  EXPECT_EQ(render.status, 0);
  EXPECT_EQ(render.output, "");
}

TEST(ManualPage, NamesTheVersionTheProgramReports) {
  TempFolder folder;
  const RunResult version = run_with_arguments(folder, {"--version"});
  ASSERT_EQ(version.status, 0) << version.errors;
  std::string reported = version.output;
  while (!reported.empty() && (reported.back() == '\n' || reported.back() == '\r')) {
    reported.pop_back();
  }
  ASSERT_FALSE(reported.empty());
  const std::string page = read_file(manual_page());
  const std::string title = page.substr(0, page.find('\n'));
  EXPECT_NE(title.find("\"" + reported + "\""), std::string::npos) << title;
}

}  // namespace
}  // namespace trivert::testing
