#include "numbers/shortest_decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace trivert {
namespace {

TEST(CommonDecimal, TakesOnlyTheFormEveryReaderTakes) {
  for (const char* text : {"0", "-0", "+5", "12.25", "-0.5", "1e5", "1E+5", "2.5e-07", "007"}) {
    EXPECT_TRUE(is_common_decimal(text)) << text;
  }
  for (const char* text : {"", ".5", "5.", "-.5", "1D1", "&H10", "5!", "1#", "1e", "1e+", "1.e5",
                           "--1", "1 ", "6\t3", "0x10", "1e5.0", "+", "."}) {
    EXPECT_FALSE(is_common_decimal(text)) << text;
  }
}

// Every text it writes is of the common form and reads back as its value,
// and none shorter would do for a few values where that is plain to see.
TEST(ShortestDecimal, ReadsBackAsItsValueInTheCommonForm) {
  EXPECT_EQ(shortest_decimal(0.5), "0.5");
  EXPECT_EQ(shortest_decimal(16), "16");
  EXPECT_EQ(shortest_decimal(1e16), "1e+16");
  EXPECT_EQ(shortest_decimal(0.1), "0.1");
  EXPECT_EQ(shortest_decimal(-2.5e-7), "-2.5e-07");
  for (const double value :
       {1.0 / 3, -123456.78, 5e-324, std::numeric_limits<double>::max(), 0x1p-1022, 1e21, 3e-5}) {
    const std::string text = shortest_decimal(value);
    EXPECT_TRUE(is_common_decimal(text)) << text;
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, value) << text;
  }
}

}  // namespace
}  // namespace trivert
