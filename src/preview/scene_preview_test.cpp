#include "preview/scene_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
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

  int run(const std::vector<std::string>& names) {
    return preview_scene(request(names), platform, errors);
  }

  static PreviewRequest request(const std::vector<std::string>& names) {
    return {names.at(0), names.size() > 1 ? names[1] : ""};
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
            "back like this: trivert --triangulate fills it)\n"
            "slivers (turned back by under a millionth of the fan, from rounded coordinates): 0\n");
  EXPECT_EQ(errors.str(), "");
  EXPECT_TRUE(files.content("/work/u.svg").ends_with("</svg>\n"));
  EXPECT_EQ(files.content("/work/u.inc"), scene);
  EXPECT_EQ(files.open_files(), 0);
}

struct Naming {
  std::string separators;
  std::string scene;
  std::string picture;
};

class PictureNaming : public ::testing::TestWithParam<Naming> {};

// The folder ends at the last separator the file system knows; an extension
// is a point after it.
TEST_P(PictureNaming, ReplacesTheSceneExtension) {
  MemoryPlatform platform;
  platform.file_system.separators = GetParam().separators;
  platform.file_system.add_file(GetParam().scene, written_scene(kSevenHeaders, {}));
  std::ostringstream errors;
  EXPECT_EQ(preview_scene({GetParam().scene, ""}, platform, errors), 0) << errors.str();
  EXPECT_TRUE(platform.file_system.exists(GetParam().picture)) << GetParam().picture;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PictureNaming,
    ::testing::Values(Naming{"/", "/work/a.inc", "/work/a.svg"},
                      Naming{"/", "/work/a.b.inc", "/work/a.b.svg"},
                      Naming{"/", "/work/d.x/scene", "/work/d.x/scene.svg"},
                      Naming{"/", "/work/.inc", "/work/.inc.svg"},
                      Naming{"/", "/work/sub.d\\scene", "/work/sub.svg"},
                      Naming{"\\/", "/work/sub.d\\scene", "/work/sub.d\\scene.svg"},
                      Naming{"\\/", "/work/d.x\\..\\scene", "/work/d.x\\..\\scene.svg"},
                      Naming{"\\/", "/work/d\\a.b.inc", "/work/d\\a.b.svg"}),
    [](const ::testing::TestParamInfo<Naming>& info) {
      return case_label(info.index, info.param.scene);
    });

// Files that cannot be previewed: one clear line, 1, and nothing written.
TEST_F(ScenePreviewTest, RefusesWhatCannotBeRead) {
  files.add_folder("/work/folder.inc");
  files.add_device("/work/tty", "x");
  files.add_file("/work/text.inc", "hello\r\n");
  const std::vector<std::pair<std::string, std::string>> cases{
      {"missing.inc", "trivert: missing.inc: File not found\n"},
      {"folder.inc", "trivert: folder.inc: Path/File access error\n"},
      {"tty", "trivert: tty: not a regular file; --preview may read the scene twice\n"},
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
  EXPECT_EQ(errors.str(), "trivert: u.inc: Path/File access error\n");
  errors.str("");
  files.fail_reads(PlatformError::kIo);
  EXPECT_EQ(run({"u.inc"}), 1);
  EXPECT_EQ(errors.str(),
            "trivert: u.inc:1: the file could not be read further: Path/File access error\n");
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
    EXPECT_EQ(errors.str(),
              "trivert: " + std::string(picture) +
                  ": the picture is the scene file itself; name another file for it\n");
  }
  // Standard output appending to the scene, as "- >> u.inc" makes it.
  files.standard_output_file = "/work/u.inc";
  errors.str("");
  EXPECT_EQ(run({"u.inc", "-"}), 1);
  EXPECT_EQ(errors.str(),
            "trivert: standard output: the picture is the scene file itself; name "
            "another file for it\n");
  EXPECT_EQ(files.content("/work/u.inc"), scene);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(files.open_files(), 0);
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
  EXPECT_EQ(errors.str(), "trivert: u.svg: Disk full\n");
  EXPECT_EQ(files.content("/work/u.inc"), scene);
  EXPECT_EQ(files.open_files(), 0);
}

// The memory file system, but a scene (named as the preview is given it)
// whose bytes are replaced when it is
// opened for reading the second time, as an editor or a conversion writing
// it anew would between the preview's two readings.
class ChangingFiles : public FileSystem {
 public:
  ChangingFiles(MemoryFileSystem& files, std::string path, std::string second)
      : files_(files), path_(std::move(path)), second_(std::move(second)) {}

  OpenResult open_for_reading(const std::string& path) override {
    if (path == path_ && ++opens_ == 2) files_.find(path)->content = second_;
    return files_.open_for_reading(path);
  }
  OpenResult open_for_writing(const std::string& path) override {
    return files_.open_for_writing(path);
  }
  std::unique_ptr<File> open_standard_output() override { return files_.open_standard_output(); }
  std::unique_ptr<File> open_standard_input() override { return files_.open_standard_input(); }
  char current_drive() override { return files_.current_drive(); }
  DriveFolder current_folder(char drive) override { return files_.current_folder(drive); }
  std::optional<std::string> path_on_drive(char drive, std::string_view path) override {
    return files_.path_on_drive(drive, path);
  }
  std::optional<FileIdentity> identity_of(const std::string& path) override {
    return files_.identity_of(path);
  }
  std::string_view folder_separators() const override { return files_.folder_separators(); }

 private:
  MemoryFileSystem& files_;
  std::string path_;
  std::string second_;
  int opens_ = 0;
};

class ChangingPlatform : public Platform {
 public:
  ChangingPlatform(MemoryPlatform& inner, std::string path, std::string second)
      : inner_(inner), files_(inner.file_system, std::move(path), std::move(second)) {}
  FileSystem& files() override { return files_; }
  Terminal& terminal() override { return inner_.terminal(); }
  StandardStreams& streams() override { return inner_.streams(); }
  Process& process() override { return inner_.process(); }

 private:
  MemoryPlatform& inner_;
  ChangingFiles files_;
};

// Every number of every path, as x and y pairs.
std::vector<std::pair<double, double>> polygon_points(const std::string& svg) {
  std::vector<std::pair<double, double>> points;
  constexpr std::string_view kData = " d=\"";
  for (std::size_t at = svg.find(kData); at != std::string::npos; at = svg.find(kData, at)) {
    at += kData.size();
    std::string text = svg.substr(at, svg.find('"', at) - at);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == 'M' || c == 'z'; }, ' ');
    std::istringstream numbers(text);
    for (double x = 0, y = 0; numbers >> x >> y;) points.emplace_back(x, y);
  }
  return points;
}

struct Change {
  std::string label;
  std::string second;  // the scene's bytes at the second reading
};

class SceneChangedBetweenReadings : public ScenePreviewTest,
                                    public ::testing::WithParamInterface<Change> {};

// Triangles of each three records in turn, none sharing a corner with the
// one before: no fan and no walls; `turned`, each the other way round.
std::vector<Corners> apart(const std::vector<std::string>& records, bool turned = false) {
  std::vector<Corners> triangles;
  for (std::size_t i = 0; i + 2 < records.size(); i += 3) {
    triangles.push_back(
        turned ? Corners{vertex(records[i + 2]), vertex(records[i + 1]), vertex(records[i])}
               : Corners{vertex(records[i]), vertex(records[i + 1]), vertex(records[i + 2])});
  }
  return triangles;
}

const std::vector<std::string> kApart{"0 0 0", "4 0 0", "4 4 0", "3 4 0", "3 1 0",
                                      "1 1 0", "1 4 0", "0 4 0", "0 2 0"};

// Whatever changed, the preview says so and fails; the picture is still a
// whole document whose every corner lies in its view, and it says in its
// caption that it does not show the file; no lines of figures describe a
// file that is no longer there.
TEST_P(SceneChangedBetweenReadings, IsAnErrorAndThePictureStaysWhole) {
  files.add_file("/work/a.inc", written_scene(kSevenHeaders, apart(kApart)));
  ChangingPlatform changing(platform, "a.inc", GetParam().second);
  EXPECT_EQ(preview_scene({"a.inc", ""}, changing, errors), 1);
  EXPECT_EQ(errors.str(),
            "trivert: a.inc: the file changed while the preview read it; run the preview again\n");
  EXPECT_EQ(output(), "");
  const std::string svg = files.content("/work/a.svg");
  EXPECT_TRUE(svg.ends_with("</svg>\n")) << svg;
  EXPECT_NE(svg.find("The scene file changed while it was drawn"), std::string::npos);
  EXPECT_TRUE(std::all_of(svg.begin(), svg.end(),
                          [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); }));
  const std::vector<std::pair<double, double>> points = polygon_points(svg);
  // three views, and the outline from above
  EXPECT_LE(points.size(), 3U * 3 * 6 + 8);
  for (const auto& [x, y] : points) {
    EXPECT_TRUE((x >= 80 && x <= 540) || (x >= 640 && x <= 1100) || (x >= 1200 && x <= 1660)) << x;
    EXPECT_TRUE(y >= 50 && y <= 390) << y;
  }
  EXPECT_EQ(files.open_files(), 0);
}

std::vector<std::string> with(std::vector<std::string> records, std::string_view last) {
  records.emplace_back(last);
  return records;
}

std::vector<std::string> headers_with_first(std::string first) {
  std::vector<std::string> headers = kSevenHeaders;
  headers[0] = std::move(first);
  return headers;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneChangedBetweenReadings,
    ::testing::Values(
        // A corner far outside the box: its place in the picture is no
        // number of a view's size.
        Change{"far corner",
               written_scene(kSevenHeaders,
                             apart(with(with(with(kApart, "1E300 -1E300 0"), "1 0 0"), "0 1 0")))},
        Change{"far corner in z",
               written_scene(kSevenHeaders,
                             apart(with(with(with(kApart, "0 4 -1E300"), "1 0 0"), "0 1 0")))},
        Change{"one more triangle",
               written_scene(kSevenHeaders,
                             apart(with(with(with(kApart, "2 4 0"), "2 3 0"), "1 3 0")))},
        Change{"one triangle fewer",
               written_scene(kSevenHeaders,
                             apart(std::vector<std::string>(kApart.begin(), kApart.end() - 3)))},
        Change{"turned the other way", written_scene(kSevenHeaders, apart(kApart, true))},
        Change{"another first line",
               written_scene(headers_with_first("/* edited */"), apart(kApart))},
        Change{"no scene", "hello\r\n"}, Change{"emptied", ""}),
    label_by(&Change::label));

// The same bytes at the second reading draw as ever.
TEST_F(ScenePreviewTest, AnUnchangedSecondReadingDrawsAsEver) {
  const std::string scattered = written_scene(kSevenHeaders, apart(kApart));
  files.add_file("/work/a.inc", scattered);
  ChangingPlatform same(platform, "a.inc", scattered);
  EXPECT_EQ(preview_scene({"a.inc", ""}, same, errors), 0) << errors.str();
  EXPECT_TRUE(output().starts_with("triangles: 3\n"));
  EXPECT_EQ(files.content("/work/a.svg").find("changed"), std::string::npos);
}

}  // namespace
}  // namespace trivert
