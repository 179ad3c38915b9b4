#include "filling/monotone_pieces.h"

#include <algorithm>

namespace trivert {
namespace {

// The edges of the pieces, each walked with the region on its left, grouped
// by the corner they leave (offsets) and ordered counterclockwise around it
// from the direction of +x. An edge is known by its place in `targets`.
class PieceEdges {
 public:
  PieceEdges(const CornerTurns& corners, const MonotoneSplit& split);

  std::uint32_t size() const { return static_cast<std::uint32_t>(targets_.size()); }
  std::uint32_t target(std::uint32_t edge) const { return targets_[edge]; }
  // The edges leaving `corner` are first(corner) up to first(corner + 1).
  std::uint32_t first(std::uint32_t corner) const { return offsets_[corner]; }
  // The edge that follows `edge` (from `origin`) around the piece on its
  // left: the first one leaving its target clockwise from the way back;
  // size() when none leaves it.
  std::uint32_t following(std::uint32_t origin, std::uint32_t edge) const;

 private:
  template <typename Visit>
  static void for_each_edge(const MonotoneSplit& split, Visit visit);
  bool turns_before(std::uint32_t centre, std::uint32_t a, std::uint32_t b) const;

  const CornerTurns& corners_;
  std::vector<std::uint32_t> offsets_;
  std::vector<std::uint32_t> targets_;
};

PieceEdges::PieceEdges(const CornerTurns& corners, const MonotoneSplit& split)
    : corners_(corners), offsets_(corners.points().size() + 1, 0) {
  for_each_edge(split, [this](std::uint32_t from, std::uint32_t) { ++offsets_[from + 1]; });
  for (std::size_t i = 1; i < offsets_.size(); ++i) offsets_[i] += offsets_[i - 1];
  targets_.resize(offsets_.back());
  std::vector<std::uint32_t> filled(offsets_.begin(), offsets_.end() - 1);
  for_each_edge(split, [this, &filled](std::uint32_t from, std::uint32_t to) {
    targets_[filled[from]++] = to;
  });
  for (std::uint32_t corner = 0; corner + 1 < offsets_.size(); ++corner) {
    const auto first = targets_.begin() + offsets_[corner];
    const auto last = targets_.begin() + offsets_[corner + 1];
    if (last - first < 2) continue;
    std::sort(first, last, [this, corner](std::uint32_t a, std::uint32_t b) {
      return turns_before(corner, a, b);
    });
  }
}

template <typename Visit>
void PieceEdges::for_each_edge(const MonotoneSplit& split, Visit visit) {
  for (const auto& [a, b] : split.boundary) visit(a, b);
  for (const auto& [a, b] : split.diagonals) {
    visit(a, b);
    visit(b, a);
  }
}

// Counterclockwise from +x: the upper half-plane (and +x itself) first.
bool PieceEdges::turns_before(std::uint32_t centre, std::uint32_t a, std::uint32_t b) const {
  const bool a_lower = corners_.before(a, centre);
  const bool b_lower = corners_.before(b, centre);
  if (a_lower != b_lower) return b_lower;
  return corners_.turn(centre, a, b) > 0;
}

std::uint32_t PieceEdges::following(std::uint32_t origin, std::uint32_t edge) const {
  const std::uint32_t centre = targets_[edge];
  const auto first = targets_.begin() + offsets_[centre];
  const auto last = targets_.begin() + offsets_[centre + 1];
  if (first == last) return size();
  // The first edge not before the way back, then one step clockwise.
  auto at = std::lower_bound(first, last, origin, [this, centre](std::uint32_t a, std::uint32_t b) {
    return turns_before(centre, a, b);
  });
  if (at == first) at = last;
  return static_cast<std::uint32_t>(at - 1 - targets_.begin());
}

}  // namespace

void for_each_piece(const CornerTurns& corners, const MonotoneSplit& split,
                    const std::function<void(const std::vector<std::uint32_t>&)>& piece) {
  const PieceEdges edges(corners, split);
  const auto count = static_cast<std::uint32_t>(corners.points().size());
  std::vector<bool> walked(edges.size(), false);
  std::vector<std::uint32_t> walk;
  for (std::uint32_t corner = 0; corner < count; ++corner) {
    for (std::uint32_t start = edges.first(corner); start < edges.first(corner + 1); ++start) {
      if (walked[start]) continue;
      walk.clear();
      std::uint32_t origin = corner;
      std::uint32_t edge = start;
      // Every step marks an edge, so the walk ends within size() steps.
      while (edge < edges.size() && !walked[edge]) {
        walked[edge] = true;
        walk.push_back(origin);
        const std::uint32_t next = edges.following(origin, edge);
        origin = edges.target(edge);
        edge = next;
      }
      if (edge == start && walk.size() >= 3) piece(walk);
    }
  }
}

}  // namespace trivert
