#include "preview/scene_preview.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "platform/test_case_label.h"
#include "preview/scene_fixture.h"

namespace trivert {
namespace {

const std::vector<std::string> kNotched{"0 0 0", "4 0 0", "4 4 0", "3 4 0",
                                        "3 1 0", "1 1 0", "1 4 0", "0 4 0"};

class ScenePreviewTest : public ::testing::Test {
 protected:
  ScenePreviewTest() {
    files.add_folder("/work");
    scene = written_scene(kSevenHeaders, fan(kNotched));
    files.add_file("/work/u.inc", scene);
  }

  int run(const std::vector<std::string>& arguments) {
    return preview_scene(arguments, platform, errors);
  }

  const std::string& output() const { return platform.standard.output(); }

  MemoryPlatform platform;
  MemoryFileSystem& files = platform.file_system;
  std::ostringstream errors;
  std::string scene;
};

TEST_F(ScenePreviewTest, PrintsTheChecksAndWritesThePictureBesideTheScene) {
  EXPECT_EQ(run({"u.inc"}), 0) << errors.str();
  EXPECT_EQ(output(),
            "triangles: 6\n"
            "bounding box: x 0 to 4, y 0 to 4, z 0 to 0\n"
            "degenerate triangles (zero area): 0\n"
            "opposite-facing triangles: 1 (most face +Z; a fan over a concave outline folds "
            "back like this)\n");
  EXPECT_EQ(errors.str(), "");
  EXPECT_TRUE(files.content("/work/u.svg").ends_with("</svg>\n"));
  EXPECT_EQ(files.content("/work/u.inc"), scene);
  EXPECT_EQ(files.open_files(), 0);
}

struct Naming {
  std::string scene;
  std::string picture;
};

class PictureNaming : public ::testing::TestWithParam<Naming> {};

TEST_P(PictureNaming, ReplacesTheSceneExtension) {
  MemoryPlatform platform;
  platform.file_system.add_file(GetParam().scene, written_scene(kSevenHeaders, {}));
  const std::vector<std::string> arguments{GetParam().scene};
  std::ostringstream errors;
  EXPECT_EQ(preview_scene(arguments, platform, errors), 0) << errors.str();
  EXPECT_TRUE(platform.file_system.exists(GetParam().picture)) << GetParam().picture;
}

INSTANTIATE_TEST_SUITE_P(Names, PictureNaming,
                         ::testing::Values(Naming{"/work/a.inc", "/work/a.svg"},
                                           Naming{"/work/a.b.inc", "/work/a.b.svg"},
                                           Naming{"/work/d.x/scene", "/work/d.x/scene.svg"},
                                           Naming{"/work/.inc", "/work/.inc.svg"}),
                         label_by(&Naming::scene));

struct WrongUse {
  std::vector<std::string> arguments;
  std::string says;
};

class PreviewWrongUse : public ScenePreviewTest, public ::testing::WithParamInterface<WrongUse> {};

TEST_P(PreviewWrongUse, GivesTheUsageAndTwo) {
  EXPECT_EQ(run(GetParam().arguments), 2);
  EXPECT_NE(errors.str().find(GetParam().says), std::string::npos) << errors.str();
  EXPECT_NE(errors.str().find("Usage: trivert --preview SCENE [PICTURE]\n"), std::string::npos);
  EXPECT_EQ(output(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, PreviewWrongUse,
    ::testing::Values(WrongUse{{}, "takes a scene file"},
                      WrongUse{{"u.inc", "a.svg", "b.svg"}, "takes a scene file"},
                      WrongUse{{"-"}, "SCENE must be a file, not standard input"},
                      WrongUse{{""}, "SCENE must be a file"}),
    [](const ::testing::TestParamInfo<WrongUse>& info) {
      return case_label(info.index, info.param.says);
    });

// Files that cannot be previewed: one clear line, 1, and nothing written.
TEST_F(ScenePreviewTest, RefusesWhatCannotBeRead) {
  files.add_folder("/work/folder.inc");
  files.add_device("/work/tty", "x");
  files.add_file("/work/text.inc", "hello\r\n");
  const std::vector<std::pair<std::string, std::string>> cases{
      {"missing.inc", "trivert: missing.inc: no such file\n"},
      {"folder.inc", "trivert: folder.inc: is a folder\n"},
      {"tty", "trivert: tty: not a regular file; --preview reads the scene twice\n"},
      {"text.inc",
       "trivert: text.inc:2: no scene in trivert's layout: no \"Declare\" block after the header "
       "lines\n"},
  };
  for (const auto& [name, line] : cases) {
    errors.str("");
    EXPECT_EQ(run({name}), 1) << name;
    EXPECT_EQ(errors.str(), line);
  }
  errors.str("");
  files.fail_next_open(PlatformError::kAccessDenied);
  EXPECT_EQ(run({"u.inc"}), 1);
  EXPECT_EQ(errors.str(), "trivert: u.inc: permission denied\n");
  errors.str("");
  files.fail_reads(PlatformError::kIo);
  EXPECT_EQ(run({"u.inc"}), 1);
  EXPECT_EQ(errors.str(),
            "trivert: u.inc:1: the file could not be read further: device I/O error\n");
  EXPECT_EQ(output(), "");
  EXPECT_FALSE(files.exists("/work/u.svg"));
  EXPECT_FALSE(files.exists("/work/missing.svg"));
  EXPECT_FALSE(files.exists("/work/text.svg"));
}

// The picture is never the scene itself, however it is named.
TEST_F(ScenePreviewTest, NeverWritesOverTheScene) {
  for (const char* picture : {"u.inc", "/work/u.inc", "../work/./u.inc"}) {
    errors.str("");
    EXPECT_EQ(run({"u.inc", picture}), 1) << picture;
    EXPECT_EQ(errors.str(), "trivert: " + std::string(picture) +
                                ": is the scene file itself; name another file for the picture\n");
  }
  EXPECT_EQ(files.content("/work/u.inc"), scene);
  EXPECT_EQ(output(), "");
}

// A scene cut short is drawn up to its last whole triangle; the lines count
// those, and one more line says where reading stopped.
TEST_F(ScenePreviewTest, ACutSceneIsDrawnUpToWhereItStops) {
  files.add_file("/work/cut.inc", scene.substr(0, scene.find("End_Triangle", 900)));
  files.add_file("/work/cut.svg", std::string(1 << 20, 'o'));
  EXPECT_EQ(run({"cut.inc"}), 1);
  EXPECT_TRUE(output().starts_with("triangles: 3\n")) << output();
  EXPECT_EQ(errors.str(),
            "trivert: cut.inc:33: the scene ends early, inside a triangle; the picture shows the 3 "
            "whole triangles before it\n");
  const std::string svg = files.content("/work/cut.svg");
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_NE(svg.find("Reading stopped at line 33"), std::string::npos);
}

// With the picture on standard output the lines go with the errors, so that
// the picture stays whole.
TEST_F(ScenePreviewTest, APictureOnStandardOutputKeepsItWhole) {
  EXPECT_EQ(run({"u.inc", "-"}), 0);
  EXPECT_TRUE(files.standard_output.starts_with("<?xml"));
  EXPECT_TRUE(files.standard_output.ends_with("</svg>\n"));
  EXPECT_EQ(output(), "");
  EXPECT_TRUE(errors.str().starts_with("triangles: 6\n"));
}

TEST_F(ScenePreviewTest, AFullDiskEndsThePictureWithOne) {
  files.set_free_space(1000);
  EXPECT_EQ(run({"u.inc", "u.svg"}), 1);
  EXPECT_EQ(errors.str(), "trivert: u.svg: the disk is full\n");
  EXPECT_EQ(files.content("/work/u.inc"), scene);
  EXPECT_EQ(files.open_files(), 0);
}

}  // namespace
}  // namespace trivert
