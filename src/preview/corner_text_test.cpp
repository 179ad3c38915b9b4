#include "preview/corner_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/test_case_label.h"
#include "preview/scene_fixture.h"

namespace trivert {
namespace {

struct Good {
  std::string vertex;
  Point corner;
};

class CornerTextGood : public ::testing::TestWithParam<Good> {};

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
                      Good{"1             -0.25     ", {1, 0, -0.25}}),
    label_by(&Good::vertex));

struct Bad {
  std::string vertex;
  std::string problem;
};

class CornerTextBad : public ::testing::TestWithParam<Bad> {};

TEST_P(CornerTextBad, NamesTheProblem) {
  EXPECT_EQ(read_corner(GetParam().vertex).problem, GetParam().problem);
}

constexpr const char* kLayout = "the corner is not \"X  Y  Z\" as trivert writes it";

INSTANTIATE_TEST_SUITE_P(
    Vertices, CornerTextBad,
    ::testing::Values(Bad{vertex("1e999 0 0"), "the X coordinate \"1e999\" is too large"},
                      Bad{vertex("0 abc 0"), "the Y coordinate \"abc\" is not a number"},
                      Bad{vertex("0 0 2x"), "the Z coordinate \"2x\" is not a number"},
                      Bad{vertex("0 0 2.5%"), "the Z coordinate \"2.5%\" is not a number"},
                      Bad{"1 2 3", kLayout}, Bad{"1          2           3         ", kLayout},
                      Bad{"1           2             3       ", kLayout},
                      Bad{"1           2           3          x", kLayout},
                      Bad{"1           2           3", kLayout}),
    label_by(&Bad::vertex));

}  // namespace
}  // namespace trivert
