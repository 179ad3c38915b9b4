// The preview's default picture name where \ separates folders: the
// extension replaced is the file's own, never a dot in a folder's name or
// in "..".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_runner.h"

namespace trivert::testing {
namespace {

namespace fs = std::filesystem;

struct PictureName {
  const char* label;
  const char* scene_at;  // where the scene file lies, from the folder
  const char* run_in;    // where trivert runs, from the folder
  const char* argument;  // the scene as given
  const char* picture;   // where the picture must appear, from the folder
  const char* not_at;    // where a wrong rule would have put it
};

class PreviewPictureName : public ::testing::TestWithParam<PictureName> {};

TEST_P(PreviewPictureName, IsTheSceneWithSvgInItsFolder) {
  TempFolder folder;
  fs::create_directories(folder.path() / "sub.d");
  fs::create_directories(folder.path() / "work");
  const std::string scene = read_file(examples_folder() / "hexagon.inc");
  folder.write(GetParam().scene_at, scene);
  // The program runs in the folder named, its output still caught in the
  // test's folder.
  const std::string in = shell_quote((folder.path() / GetParam().run_in).string());
  const RunResult run =
      run_with_arguments(folder, {"--preview", GetParam().argument}, "env -C " + in);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.output.starts_with("triangles: 4")) << run.output;
  EXPECT_TRUE(fs::exists(folder.path() / GetParam().picture)) << GetParam().picture;
  EXPECT_FALSE(fs::exists(folder.path() / GetParam().not_at)) << GetParam().not_at;
  EXPECT_TRUE(read_file(folder.path() / GetParam().picture).starts_with("<?xml"));
  EXPECT_EQ(folder.read(GetParam().scene_at), scene);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PreviewPictureName,
    ::testing::Values(PictureName{"dotted_folder", "sub.d/scene", ".", "sub.d\\scene",
                                  "sub.d/scene.svg", "sub.svg"},
                      PictureName{"parent", "scene", "work", "..\\scene", "scene.svg", "work/.svg"},
                      PictureName{"extension", "sub.d/scene.inc", ".", "sub.d\\scene.inc",
                                  "sub.d/scene.svg", "sub.d/scene.inc.svg"}),
    [](const ::testing::TestParamInfo<PictureName>& info) {
      return std::string(info.param.label);
    });

}  // namespace
}  // namespace trivert::testing
