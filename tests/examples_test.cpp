// The examples shipped in examples/: each vertex list, converted by the built
// program with the answers beside it, gives exactly the scene file beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_runner.h"

namespace trivert::testing {
namespace {

namespace fs = std::filesystem;

// Every vertex list in the folder is an example, so a new one is covered by
// adding its three files.
std::vector<std::string> example_names() {
  std::vector<std::string> names;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(examples_folder(), missing)) {
    if (entry.path().extension() == ".vtx") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Examples, TheFolderHoldsExamples) {
  EXPECT_FALSE(example_names().empty()) << examples_folder();
}

class Example : public ::testing::TestWithParam<std::string> {
 protected:
  fs::path file(const std::string& extension) const {
    return examples_folder() / (GetParam() + extension);
  }
};

TEST_P(Example, ConvertsToTheSceneFileBesideIt) {
  ASSERT_TRUE(fs::exists(file(".answers"))) << file(".answers");
  ASSERT_TRUE(fs::exists(file(".inc"))) << file(".inc");
  TempFolder folder;
  folder.write(GetParam() + ".vtx", read_file(file(".vtx")));
  RunResult run = run_trivert(folder, read_file(file(".answers")));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("\r\nConversion Complete\r\n"), std::string::npos) << run.output;
  EXPECT_EQ(folder.read(GetParam() + ".inc"), read_file(file(".inc")));
}

INSTANTIATE_TEST_SUITE_P(Shipped, Example, ::testing::ValuesIn(example_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace trivert::testing
