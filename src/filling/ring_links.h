#pragma once

#include <cstdint>
#include <vector>

namespace trivert {

// The corner after each along its ring, from the ends of the rings (as
// PlaneRings keeps them). Edge i runs from corner i to next[i].
// Raises only std::bad_alloc.
struct RingLinks {
  std::vector<std::uint32_t> next;

  explicit RingLinks(const std::vector<std::uint32_t>& ring_ends);
};

inline RingLinks::RingLinks(const std::vector<std::uint32_t>& ring_ends) {
  const std::uint32_t count = ring_ends.empty() ? 0 : ring_ends.back();
  next.resize(count);
  std::uint32_t start = 0;
  for (const std::uint32_t end : ring_ends) {
    for (std::uint32_t i = start; i < end; ++i) {
      next[i] = i + 1 == end ? start : i + 1;
    }
    start = end;
  }
}

}  // namespace trivert
