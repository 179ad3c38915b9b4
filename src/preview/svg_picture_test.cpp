#include "preview/svg_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/memory_platform.h"
#include "preview/preview_error.h"

namespace trivert {
namespace {

constexpr std::string_view kUsualFill = "#2f6db5";
constexpr std::string_view kWarningFill = "#f26b0f";

// The numbers of the path data of every path element filled in `fill`, in
// the order they stand.
std::vector<double> path_numbers(const std::string& svg, std::string_view fill) {
  std::vector<double> numbers;
  const std::string start = "<path fill=\"" + std::string(fill) + "\"";
  for (std::size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    const std::size_t data = svg.find(" d=\"", at) + 4;
    std::string text = svg.substr(data, svg.find('"', data) - data);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == 'M' || c == 'z'; }, ' ');
    std::istringstream parts(text);
    for (double number; parts >> number;) numbers.push_back(number);
  }
  return numbers;
}

std::vector<double> polygon_numbers(const std::string& svg) {
  std::vector<double> numbers = path_numbers(svg, kUsualFill);
  const std::vector<double> warnings = path_numbers(svg, kWarningFill);
  numbers.insert(numbers.end(), warnings.begin(), warnings.end());
  return numbers;
}

// The name of every tag: "svg", "/svg", "?xml" and so on.
std::vector<std::string> tag_names(const std::string& svg) {
  std::vector<std::string> names;
  for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
    const std::size_t end = svg.find_first_of(" >/\n", at + 2);
    names.push_back(svg.substr(at + 1, end - at - 1));
  }
  return names;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

class SvgPictureTest : public ::testing::Test {
 protected:
  // The picture of these triangles, the ones at `opposite` drawn as such;
  // `apart`: the flat views drawn here and the 3-D view in three parts, each
  // on a thread of its own, all at once.
  std::string picture(const std::vector<Triangle>& triangles, std::vector<bool> opposite = {},
                      bool apart = false) {
    SceneChecks checks;
    for (const Triangle& triangle : triangles) checks.add(triangle);
    facts.triangles = checks.triangles();
    facts.box = checks.box();
    facts.first_corner = checks.first_corner();
    ShapeTracker shape;
    std::vector<ShapeTracker::Steps> steps;
    for (const Triangle& triangle : triangles) steps.push_back(shape.add(triangle));
    facts.shape = shape.kind();
    opposite.resize(triangles.size());
    {
      OpenResult opened = platform.file_system.open_for_writing("p.svg");
      opened.file->truncate();
      PictureFile file(std::move(opened.file), "p.svg");
      SvgPicture svg(file, facts, apart ? 3 : 1);
      svg.begin();
      if (apart) {
        std::vector<std::thread> parts;
        for (std::size_t part = 0; part < svg.parts_in_3d(); ++part) {
          parts.emplace_back([&, part] {
            for (std::size_t i = 0; i < triangles.size(); ++i) {
              svg.draw_in_3d(MeasuredTriangle(triangles[i]), opposite[i], part);
            }
          });
        }
        for (std::size_t i = 0; i < triangles.size(); ++i) {
          svg.draw_flat(MeasuredTriangle(triangles[i]), opposite[i], steps[i].fan);
        }
        for (std::thread& part : parts) part.join();
      } else {
        for (std::size_t i = 0; i < triangles.size(); ++i) {
          svg.draw(triangles[i], opposite[i], steps[i].fan);
        }
      }
      svg.end();
      file.finish();
    }
    return platform.file_system.content("/work/p.svg");
  }

  MemoryPlatform platform;
  PictureFacts facts = [] {
    PictureFacts made;
    made.scene_name = "scene.inc";
    made.first_line = "/* header */";
    return made;
  }();
};

const std::vector<Triangle> kSquare{{{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}},
                                    {{{0, 0, 0}, {4, 4, 0}, {0, 4, 1}}}};

// Each triangle is drawn in both flat views, one path element per kind in
// each, the opposite-facing ones in the warning colour; the first corner is
// marked in both.
TEST_F(SvgPictureTest, DrawsEveryTriangleInBothViews) {
  const std::string svg = picture(kSquare, {false, true});
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_EQ(path_numbers(svg, kUsualFill).size(), 12U);
  EXPECT_EQ(path_numbers(svg, kWarningFill).size(), 12U);
  EXPECT_EQ(count(svg, "<path fill=\"" + std::string(kUsualFill) + "\""), 2U);
  // (0, 0, 0) in the view from above, scaled by 340 / 4 around the box centre
  EXPECT_EQ(count(svg, "<circle cx=\"140.00\" cy=\"390.00\""), 1U);
  EXPECT_EQ(count(svg, "<circle "), 2U);
  EXPECT_NE(svg.find("2 triangles; box x 0 to 4, y 0 to 4, z 0 to 1"), std::string::npos);
  EXPECT_NE(svg.find(">X 4<"), std::string::npos);
  EXPECT_NE(svg.find(">Z 1<"), std::string::npos);
}

// The views drawn apart, each part of the 3-D view on a thread of its own
// beside the flat views, make the picture drawn all together in one part:
// of a few triangles held, and of many drawn by their pixels, that lie over
// one another at every depth.
TEST_F(SvgPictureTest, TheViewsDrawnApartMakeThePictureDrawnTogether) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(-100, 100);
  for (const std::size_t size : {std::size_t{40}, SvgPicture::kOutlinedLimit + 4000}) {
    std::vector<Triangle> triangles(size);
    std::vector<bool> opposite(size);
    for (std::size_t i = 0; i < size; ++i) {
      for (Point& corner : triangles[i]) {
        for (double& value : corner) value = coordinate(random);
      }
      opposite[i] = i % 7 == 0;
    }
    EXPECT_EQ(picture(triangles, opposite, true), picture(triangles, opposite)) << size;
  }
}

// Every corner lands inside its view, whatever the shape of the box: wide,
// tall, flat along one axis, or a single point.
TEST_F(SvgPictureTest, ScalesEveryBoxIntoTheViews) {
  const std::vector<std::vector<Triangle>> scenes{
      {{{{-1e6, 0, 0}, {1e6, 1, 0}, {0, 2, 0}}}},
      {{{{0, -5e-7, 3}, {1e-7, 5e-7, 3}, {0, 0, 3}}}},
      {{{{0, 0, -100}, {0, 0, 100}, {0, 0, 0}}}},
      {{{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}}},
  };
  for (const std::vector<Triangle>& scene : scenes) {
    const std::string svg = picture(scene);
    const std::vector<double> numbers = polygon_numbers(svg);
    ASSERT_EQ(numbers.size(), 12U);
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
      const double x = numbers[i];
      const double y = numbers[i + 1];
      EXPECT_TRUE((x >= 80 && x <= 540) || (x >= 640 && x <= 1100)) << x << "\n" << svg;
      EXPECT_EQ(x, std::round(x * 10) / 10);
      EXPECT_TRUE(y >= 50 && y <= 390) << y << "\n" << svg;
    }
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
  }
}

// A triangle on three corners of a square box fills the views the same
// whatever the box's size, from subnormal to the largest numbers: from
// above, the box is 340 pixels square in the middle of the view (scaled to
// its height); from the front, flat in Z, it spans the view's width on the
// middle line.
TEST_F(SvgPictureTest, TheEdgesOfTheRangeAreDrawnLikeAnyBox) {
  const std::vector<std::pair<double, double>> extents{
      {0, 4},
      {-1e300, 1e300},
      {-1e308, 1e308},
      {0, 5e-324},
      {-5e-324, 5e-324},
      {1, 1 + 0x1p-52},
      {1.7976931348623157e308, 1.7976931348623157e308}};
  const std::vector<double> square{140, 390, 480, 390, 140, 50, 640, 220, 1100, 220, 640, 220};
  for (const auto& [low, high] : extents) {
    const std::string svg = picture({{{{low, low, 0}, {high, low, 0}, {low, high, 0}}}});
    if (low == high) {
      const std::vector<double> point{310, 220, 310, 220, 310, 220, 870, 220, 870, 220, 870, 220};
      EXPECT_EQ(polygon_numbers(svg), point) << low;
      continue;
    }
    EXPECT_EQ(polygon_numbers(svg), square) << low << " to " << high;
    EXPECT_EQ(count(svg, "<circle cx=\"140.00\" cy=\"390.00\""), 1U) << low;
    EXPECT_EQ(count(svg, "<circle cx=\"640.00\" cy=\"220.00\""), 1U) << low;
  }
}

// A corner far outside the box has no place in the picture that fits a
// number's room: drawing it fails rather than writing a cut number.
TEST_F(SvgPictureTest, ACornerFarOutsideTheBoxIsRefused) {
  facts.box = {{0, 0, 0}, {4, 4, 0}, false};
  PictureFile file(platform.file_system.open_for_writing("p.svg").file, "p.svg");
  SvgPicture svg(file, facts);
  svg.begin();
  svg.draw({{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}}, false, {});
  EXPECT_THROW(svg.draw({{{0, 0, 0}, {1e300, 0, 0}, {4, 4, 0}}}, false, {}), PreviewError);
  EXPECT_THROW(svg.draw({{{0, 0, 0}, {4, 0, -1e30}, {4, 4, 0}}}, true, {}), PreviewError);
}

// Text from the file and its name is escaped, and only printable ASCII
// reaches the picture; nothing in it can run, link or load.
TEST_F(SvgPictureTest, TextFromTheFileIsEscaped) {
  facts.scene_name = "<a href=\"x\">\xc3\xa9.inc";
  facts.first_line = std::string("</text><script>alert('&')</script>\x01\x1b[31m") + '\0';
  facts.stopped = "Reading stopped at line 9: the X coordinate \"<b>\" is not a number";
  const std::string svg = picture(kSquare);
  const std::set<std::string> drawn{"?xml", "svg",   "/svg", "rect",
                                    "text", "/text", "path", "circle"};
  for (const std::string& name : tag_names(svg)) EXPECT_TRUE(drawn.contains(name)) << name;
  EXPECT_EQ(svg.find("href=\""), std::string::npos);
  EXPECT_EQ(svg.find("url("), std::string::npos);
  EXPECT_NE(svg.find("&lt;/text&gt;&lt;script&gt;alert(&apos;&amp;&apos;)"), std::string::npos);
  EXPECT_NE(svg.find("&lt;a href=&quot;x&quot;&gt;??.inc"), std::string::npos);
  EXPECT_TRUE(std::all_of(svg.begin(), svg.end(),
                          [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); }));
}

TEST_F(SvgPictureTest, AnEmptySceneStillDraws) {
  const std::string svg = picture({});
  EXPECT_EQ(count(svg, "<path "), 0U);
  EXPECT_EQ(count(svg, ">no triangles<"), 2U);
  EXPECT_EQ(count(svg, "<circle "), 0U);
}

// The picture goes out in blocks of bounded size; a disk that fills up ends
// it with the file's name and the reason.
TEST(PictureFile, WritesInBlocksAndTellsAFullDisk) {
  MemoryPlatform platform;
  {
    PictureFile file(platform.file_system.open_for_writing("p.svg").file, "p.svg");
    for (int i = 0; i < 3000; ++i) file.write(std::string(100, 'x'));
    file.finish();
  }
  EXPECT_EQ(platform.file_system.content("/work/p.svg").size(), 300000U);
  EXPECT_LE(platform.file_system.writes(), 5);
  platform.file_system.set_free_space(1000);
  PictureFile full(platform.file_system.open_for_writing("q.svg").file, "q.svg");
  full.write(std::string(2000, 'x'));
  try {
    full.finish();
    FAIL() << "a full disk went unnoticed";
  } catch (const PreviewError& error) {
    EXPECT_STREQ(error.what(), "q.svg: Disk full");
  }
}

}  // namespace
}  // namespace trivert
