#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace trivert::bench {

// The median of the measures, the mean of the middle two for an even count;
// the values must not be empty.
template <typename T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

}  // namespace trivert::bench
