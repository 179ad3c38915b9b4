#include "preview/column_bands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace trivert {
namespace {

class ColumnBandsRuns : public testing::TestWithParam<std::size_t> {};

// Every run of columns, after bands are given and taken off in random
// groups, gathers what its columns gather one by one.
TEST_P(ColumnBandsRuns, GatherWhatTheirColumnsLack) {
  const std::size_t width = GetParam();
  const std::size_t groups = (width + ColumnBands::kGroup - 1) / ColumnBands::kGroup;
  ASSERT_GT(groups, 0U);
  const std::size_t columns = groups * ColumnBands::kGroup;
  std::mt19937_64 random(11);
  std::vector<std::uint64_t> expected(columns, 0);
  ColumnBands bands(width);
  for (std::size_t column = 0; column < columns; ++column) {
    expected[column] = random() & random();
    bands.assign(column, expected[column]);
  }
  bands.rebuild();
  const auto check_every_run = [&] {
    std::size_t wrong = 0;
    for (std::size_t first = 0; first < width; ++first) {
      std::uint64_t gathered = 0;
      for (std::size_t last = first; last < width; ++last) {
        gathered |= expected[last];
        wrong += bands.among(first, last) != gathered ? 1 : 0;
      }
    }
    return wrong;
  };
  EXPECT_EQ(check_every_run(), 0U);
  for (int round = 0; round < 300; ++round) {
    const std::size_t group = random() % groups;
    const auto which = static_cast<std::uint32_t>(random() & 0xFF);
    const std::uint64_t taken = random() | random();
    bands.clear(group, which, taken);
    for (std::size_t c = 0; c < ColumnBands::kGroup; ++c) {
      if ((which >> c & 1) != 0) expected[group * ColumnBands::kGroup + c] &= ~taken;
    }
    if (round % 50 == 0) {
      EXPECT_EQ(check_every_run(), 0U) << round;
    }
  }
  EXPECT_EQ(check_every_run(), 0U);
}

// One group, a few, a width that is no power of two of groups, the widest.
INSTANTIATE_TEST_SUITE_P(Widths, ColumnBandsRuns, testing::Values(1, 8, 9, 40, 460, 512));

}  // namespace
}  // namespace trivert
