#include "preview/corner_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/test_case_label.h"
#include "preview/scene_fixture.h"

namespace trivert {
namespace {

// Coordinates longer than the 255 characters the program's number reader
// sees at once, valid all the same and copied into the scene as they are.
const std::string kLongSmall = "0." + std::string(297, '0') + "1";  // 1E-298
const std::string kLongZeros = std::string(290, '0') + "1.5";       // 1.5
const std::string kLongHalf = "-0.5" + std::string(296, '0');       // -0.5
const std::string kLongBad = "0." + std::string(297, '0') + "1x";

struct Good {
  std::string vertex;
  Point corner;
};

class CornerTextGood : public ::testing::TestWithParam<Good> {};

TEST(CornerText, ReadsALongCoordinateWhole) {
  const CornerRead read = read_corner(vertex(kLongSmall + " 0 " + kLongSmall));
  EXPECT_EQ(read.problem, "");
  EXPECT_DOUBLE_EQ(read.corner[0], 1e-298);
  EXPECT_DOUBLE_EQ(read.corner[2], 1e-298);
}

TEST_P(CornerTextGood, ReadsTheThreeCoordinates) {
  const CornerRead read = read_corner(GetParam().vertex);
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.corner, GetParam().corner);
}

// Vertex texts as trivert makes them: fitted, long, empty coordinates, the
// single notation, and a Z of the extrusion that begins with a blank.
INSTANTIATE_TEST_SUITE_P(
    Vertices, CornerTextGood,
    ::testing::Values(Good{vertex("1 1.75 0"), {1, 1.75, 0}},
                      Good{vertex("-.5 .5 -0.125"), {-0.5, 0.5, -0.125}},
                      Good{vertex("1.234568E+08 -12345678901 7"), {1.234568e8, -12345678901, 7}},
                      Good{vertex(""), {0, 0, 0}}, Good{vertex("3"), {3, 0, 0}},
                      Good{vertex("3 4"), {3, 4, 0}},
                      Good{"1           2            2.5      ", {1, 2, 2.5}},
                      Good{"1           2            1.234568E+08", {1, 2, 1.234568e8}},
                      Good{"1             -0.25     ", {1, 0, -0.25}},
                      Good{vertex(kLongZeros + " " + kLongHalf + " 2"), {1.5, -0.5, 2}},
                      Good{vertex("3 " + kLongZeros + "E2 " + kLongHalf + "D-1"), {3, 150, -0.05}}),
    label_by(&Good::vertex));

struct Bad {
  std::string vertex;
  std::string problem;
};

class CornerTextBad : public ::testing::TestWithParam<Bad> {};

constexpr const char* kLayout = "the corner is not \"X  Y  Z\" as trivert writes it";

TEST_P(CornerTextBad, NamesTheProblem) {
  EXPECT_EQ(read_corner(GetParam().vertex).problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Vertices, CornerTextBad,
    ::testing::Values(Bad{vertex("1e999 0 0"), "the X coordinate \"1e999\" is too large"},
                      Bad{vertex("0 abc 0"), "the Y coordinate \"abc\" is not a number"},
                      Bad{vertex("0 0 2x"), "the Z coordinate \"2x\" is not a number"},
                      Bad{vertex("0 0 2.5%"), "the Z coordinate \"2.5%\" is not a number"},
                      Bad{"1 2 3", kLayout}, Bad{"1          2           3         ", kLayout},
                      Bad{"1           2             3       ", kLayout},
                      Bad{"1           2           3          x", kLayout},
                      Bad{"1           2           3", kLayout},
                      // the start of a long coordinate, so that the problem shows
                      Bad{vertex("0 0 " + kLongBad),
                          "the Z coordinate \"" + kLongBad.substr(0, 60) + "...\" is not a number"},
                      Bad{vertex("0 1" + std::string(320, '0') + " 0"),
                          "the Y coordinate \"1" + std::string(59, '0') + "...\" is too large"}),
    label_by(&Bad::vertex));

// Anything but blanks in the padding of a field, wherever it stands, puts
// the text out of the layout.
TEST(CornerText, AnythingInAFieldsPaddingIsOutOfTheLayout) {
  const std::string fitted = vertex("1 2 3");
  for (std::size_t field : {0, 12, 24}) {
    for (std::size_t at = field + 2; at < field + 10; ++at) {
      std::string text = fitted;
      text[at] = 'x';
      EXPECT_EQ(read_corner(text).problem, kLayout) << text;
    }
  }
}

// The texts used most lately stay; the one used longest ago gives way, and
// a text longer than any kept is read each time.
TEST(RecentCorners, KeepsTheTextsUsedMostLately) {
  RecentCorners recent;
  EXPECT_EQ(recent.find(""), nullptr);
  const std::array<std::string, 5> texts{vertex("0 0 0"), vertex("1 0 0"), vertex("2 0 0"),
                                         vertex("3 0 0"), ""};
  for (std::size_t i = 0; i < 4; ++i) recent.keep(texts[i], {double(i), 0, 0});
  ASSERT_NE(recent.find(texts[0]), nullptr);  // now used after 1, 2 and 3
  recent.keep(texts[4], {9, 9, 9});           // pushes out 1
  EXPECT_EQ(recent.find(texts[1]), nullptr);
  for (std::size_t i : {0, 2, 3}) {
    const Point* found = recent.find(texts[i]);
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(*found, (Point{double(i), 0, 0}));
  }
  ASSERT_NE(recent.find(""), nullptr);
  EXPECT_EQ(*recent.find(""), (Point{9, 9, 9}));
  // A text that differs from a kept one only in its last byte.
  EXPECT_EQ(recent.find(vertex("0 0 1")), nullptr);
  const std::string longer = vertex(kLongZeros + " 0 0");
  recent.keep(longer, {1.5, 0, 0});
  EXPECT_EQ(recent.find(longer), nullptr);
}

}  // namespace
}  // namespace trivert
