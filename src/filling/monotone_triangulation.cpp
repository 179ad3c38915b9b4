#include "filling/monotone_triangulation.h"

#include <cstddef>

namespace trivert {

void MonotoneTriangulator::merge_chains(const std::vector<std::uint32_t>& piece) {
  const std::size_t k = piece.size();
  std::size_t lowest = 0;
  std::size_t highest = 0;
  for (std::size_t i = 1; i < k; ++i) {
    if (rank_[piece[i]] < rank_[piece[lowest]]) lowest = i;
    if (rank_[piece[i]] > rank_[piece[highest]]) highest = i;
  }
  // Counterclockwise, the walk up from the lowest corner is the right chain
  // and the walk on, down from the highest, the left one.
  sorted_.clear();
  std::size_t up = lowest;
  std::size_t down = lowest == 0 ? k - 1 : lowest - 1;
  sorted_.push_back({piece[lowest], false});
  while (sorted_.size() < k) {
    const std::size_t next_up = up + 1 == k ? 0 : up + 1;
    const bool right_done = up == highest;
    const bool take_right =
        !right_done && (down == highest || rank_[piece[next_up]] < rank_[piece[down]]);
    if (take_right) {
      up = next_up;
      sorted_.push_back({piece[up], false});
    } else {
      sorted_.push_back({piece[down], down != highest});
      down = down == 0 ? k - 1 : down - 1;
    }
  }
}

// Whether the cut from `corner` to the corner under `below` on the stack
// stays inside, `below` and `corner` being on the same chain as `top`.
bool MonotoneTriangulator::cuts_inside(Chained top, std::uint32_t below,
                                       std::uint32_t corner) const {
  const int turn = corners_.turn(below, top.corner, corner);
  return top.left ? turn < 0 : turn > 0;
}

void MonotoneTriangulator::emit(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                std::vector<CornerTriangle>& triangles) const {
  const int turn = corners_.turn(a, b, c);
  if (turn > 0) triangles.push_back({a, b, c});
  if (turn < 0) triangles.push_back({a, c, b});
}

void MonotoneTriangulator::fill(const std::vector<std::uint32_t>& piece,
                                std::vector<CornerTriangle>& triangles) {
  if (piece.size() < 3) return;
  merge_chains(piece);
  stack_.assign(sorted_.begin(), sorted_.begin() + 2);
  for (std::size_t j = 2; j + 1 < sorted_.size(); ++j) {
    const Chained current = sorted_[j];
    if (current.left != stack_.back().left) {
      // Across to the other chain: every corner on the stack is in view.
      for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
        emit(current.corner, stack_[i].corner, stack_[i + 1].corner, triangles);
      }
      const Chained previous = stack_.back();
      stack_.assign({previous, current});
      continue;
    }
    Chained last = stack_.back();
    stack_.pop_back();
    while (!stack_.empty() && cuts_inside(last, stack_.back().corner, current.corner)) {
      emit(current.corner, last.corner, stack_.back().corner, triangles);
      last = stack_.back();
      stack_.pop_back();
    }
    stack_.push_back(last);
    stack_.push_back(current);
  }
  const std::uint32_t top = sorted_.back().corner;
  for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
    emit(top, stack_[i].corner, stack_[i + 1].corner, triangles);
  }
}

}  // namespace trivert
