#include "filling/compact_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace trivert {
namespace {

TEST(CompactNumbers, KeepsEveryNumberAcrossTheWidening) {
  // Lines past 2^32 in a file of that many: the small ones stay as they
  // were once the list holds eight bytes a number.
  const std::vector<std::uint64_t> numbers = {0,           7,          0xFFFFFFFF, 0x100000000,
                                              0x100000005, 0xFFFFFFFF, 1ULL << 63};
  CompactNumbers kept;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    kept.push_back(numbers[i]);
    ASSERT_EQ(kept.size(), i + 1);
    for (std::size_t j = 0; j <= i; ++j) EXPECT_EQ(kept[j], numbers[j]) << i << " " << j;
  }
  kept.shorten(3);
  ASSERT_EQ(kept.size(), 3U);
  EXPECT_EQ(kept[2], 0xFFFFFFFFU);
  CompactNumbers small;
  small.push_back(5);
  small.push_back(6);
  small.shorten(1);
  small.push_back(9);
  EXPECT_EQ(small[1], 9U);
}

}  // namespace
}  // namespace trivert
