#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "filling/corner_turns.h"

namespace trivert {

using CornerTriangle = std::array<std::uint32_t, 3>;

// Fills pieces monotone in the sweep order in linear time each: the corners
// merged from the two chains between the lowest and highest corner, then one
// pass with a stack of corners not yet cut off. A piece of k corners gives
// k - 2 triangles, each counterclockwise and of nonzero area (exact turns),
// corners on a straight run kept. Raises only std::bad_alloc.
class MonotoneTriangulator {
 public:
  // `rank` is each corner's place in the sweep order.
  MonotoneTriangulator(const CornerTurns& corners, const std::vector<std::uint32_t>& rank)
      : corners_(corners), rank_(rank) {}

  // `piece`: its corners counterclockwise. Appends to `triangles`.
  void fill(const std::vector<std::uint32_t>& piece, std::vector<CornerTriangle>& triangles);

 private:
  struct Chained {
    std::uint32_t corner;
    bool left;  // on the chain that runs down from the highest corner
  };
  void merge_chains(const std::vector<std::uint32_t>& piece);
  bool cuts_inside(Chained top, std::uint32_t below, std::uint32_t corner) const;
  void emit(std::uint32_t a, std::uint32_t b, std::uint32_t c,
            std::vector<CornerTriangle>& triangles) const;

  const CornerTurns& corners_;
  const std::vector<std::uint32_t>& rank_;
  std::vector<Chained> sorted_;
  std::vector<Chained> stack_;
};

}  // namespace trivert
