#include "filling/monotone_split.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <set>

#include "filling/exact_predicates.h"

namespace trivert {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// The corners of a ring edge in sweep order.
struct Span {
  std::uint32_t lower;
  std::uint32_t upper;
};

// A node of the sweep line: the edge crossing it there. A regular corner
// hands its node from the edge that ends to the edge that starts, which keeps
// the node's place in the order.
struct Crossing {
  mutable std::uint32_t edge;
};

// Only lower_bound takes a corner: the first edge not left of it.
struct CornerQuery {
  std::uint32_t corner;
};

class Sweep;

// Left to right along the sweep line. Edges that cross are not ordered
// consistently; the set stays a valid tree all the same, only its order
// then means little.
struct LeftOf {
  using is_transparent = void;
  const Sweep* sweep;
  bool operator()(const Crossing& a, const Crossing& b) const;
  bool operator()(const Crossing& a, CornerQuery b) const;
};

using Status = std::multiset<Crossing, LeftOf>;

class Sweep {
 public:
  Sweep(const std::vector<PlanePoint>& points, const RingLinks& links)
      : points_(points), links_(links), status_(LeftOf{this}) {}

  MonotoneSplit run();

  Span span(std::uint32_t edge) const {
    const std::uint32_t other = links_.next[edge];
    return rank_[edge] < rank_[other] ? Span{edge, other} : Span{other, edge};
  }
  // > 0 when the corner lies left of the edge, seen along the sweep.
  int side(std::uint32_t edge, std::uint32_t corner) const {
    const Span s = span(edge);
    return orientation(points_[s.lower], points_[s.upper], points_[corner]);
  }
  bool edge_left_of(std::uint32_t a, std::uint32_t b) const;

 private:
  enum class Turn { kStart, kEnd, kRegular };

  void visit(std::uint32_t corner);
  void open_pair(std::uint32_t corner);
  void close_pair(std::uint32_t corner);
  void pass_through(std::uint32_t corner, std::uint32_t ending, std::uint32_t starting);

  Status::iterator insert(Status::iterator hint, std::uint32_t edge);
  void erase(std::uint32_t edge);
  void connect_if_merge(std::uint32_t corner, std::uint32_t edge);
  void check(Status::iterator a, Status::iterator b);
  void check_neighbours(Status::iterator at);
  bool conflict(std::uint32_t a, std::uint32_t b) const;
  bool on_segment(std::uint32_t corner, std::uint32_t edge) const;
  Status::iterator left_neighbour(Status::iterator at) {
    return at == status_.begin() ? status_.end() : std::prev(at);
  }

  const std::vector<PlanePoint>& points_;
  const RingLinks& links_;
  std::vector<std::uint32_t> rank_;
  std::vector<Status::iterator> node_;
  std::vector<std::uint32_t> helper_;
  std::vector<bool> merge_;
  std::vector<bool> region_right_;  // of the edge seen along the sweep
  Status status_;
  MonotoneSplit result_;
};

bool Sweep::edge_left_of(std::uint32_t a, std::uint32_t b) const {
  if (a == b) return false;
  const Span sa = span(a);
  const Span sb = span(b);
  // Judge the later edge's start against the earlier edge; from a shared
  // start, the later edge's other end.
  if (rank_[sa.lower] >= rank_[sb.lower]) {
    int s = side(b, sa.lower);
    if (s == 0) s = side(b, sa.upper);
    return s != 0 ? s > 0 : a < b;
  }
  int s = side(a, sb.lower);
  if (s == 0) s = side(a, sb.upper);
  return s != 0 ? s < 0 : a < b;
}

bool LeftOf::operator()(const Crossing& a, const Crossing& b) const {
  return sweep->edge_left_of(a.edge, b.edge);
}
bool LeftOf::operator()(const Crossing& a, CornerQuery b) const {
  return sweep->side(a.edge, b.corner) < 0;
}

MonotoneSplit Sweep::run() {
  const auto count = static_cast<std::uint32_t>(points_.size());
  std::vector<std::uint32_t> order = sweep_order(points_);
  rank_.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) rank_[order[i]] = i;
  node_.resize(count, status_.end());
  helper_.resize(count, kNone);
  merge_.resize(count, false);
  region_right_.resize(count, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Two corners at one point: rings that touch there (never two edges
    // on the sweep line at once, so no neighbour check sees it).
    if (i > 0 && !sweep_before(points_[order[i - 1]], points_[order[i]]) && !result_.conflict) {
      result_.conflict =
          EdgeConflict{std::min(order[i - 1], order[i]), std::max(order[i - 1], order[i])};
    }
    visit(order[i]);
  }
  result_.rank = std::move(rank_);
  result_.region_left.resize(count);
  for (std::uint32_t edge = 0; edge < count; ++edge) {
    const bool upward = result_.rank[edge] < result_.rank[links_.next[edge]];
    result_.region_left[edge] = upward != region_right_[edge];
  }
  return std::move(result_);
}

void Sweep::visit(std::uint32_t corner) {
  const std::uint32_t before = links_.previous[corner];
  const bool before_later = rank_[before] > rank_[corner];
  const bool after_later = rank_[links_.next[corner]] > rank_[corner];
  if (before_later && after_later) {
    open_pair(corner);
  } else if (!before_later && !after_later) {
    close_pair(corner);
  } else if (before_later) {
    pass_through(corner, corner, before);
  } else {
    pass_through(corner, before, corner);
  }
}

// Both edges go on from here: the start of a piece, or a split of one.
void Sweep::open_pair(std::uint32_t corner) {
  const std::uint32_t before = links_.previous[corner];
  const auto at = status_.lower_bound(CornerQuery{corner});
  const auto left = left_neighbour(at);
  const bool inside = left != status_.end() && region_right_[left->edge];
  // The edge to `before` is the left one when `before` lies left of the
  // edge to next.
  const bool before_left = side(corner, before) > 0;
  const std::uint32_t left_edge = before_left ? before : corner;
  const std::uint32_t right_edge = before_left ? corner : before;
  if (inside) {
    result_.diagonals.emplace_back(corner, helper_[left->edge]);
    helper_[left->edge] = corner;
  }
  region_right_[left_edge] = !inside;
  region_right_[right_edge] = inside;
  helper_[inside ? right_edge : left_edge] = corner;
  merge_[corner] = false;
  const auto right_node = insert(at, right_edge);
  const auto left_node = insert(right_node, left_edge);
  check_neighbours(left_node);
  check_neighbours(right_node);
}

// Both edges end here: the end of a piece, or two pieces merging.
void Sweep::close_pair(std::uint32_t corner) {
  const std::uint32_t before = links_.previous[corner];
  auto first = node_[before];
  auto second = node_[corner];
  bool before_left = std::next(first) == second;
  if (!before_left && std::next(second) != first) before_left = side(corner, before) > 0;
  if (!before_left) std::swap(first, second);
  const std::uint32_t left_edge = first->edge;
  const std::uint32_t right_edge = second->edge;
  const bool ends = region_right_[left_edge];
  if (ends) {
    connect_if_merge(corner, left_edge);
  } else if (region_right_[right_edge]) {
    connect_if_merge(corner, right_edge);
  }
  const auto outer = left_neighbour(first);
  const std::uint32_t outer_edge = outer == status_.end() ? kNone : outer->edge;
  erase(left_edge);
  erase(right_edge);
  merge_[corner] = !ends;
  if (outer_edge != kNone) {
    const auto after_outer = std::next(node_[outer_edge]);
    if (after_outer != status_.end()) check(node_[outer_edge], after_outer);
    if (!ends && region_right_[outer_edge]) {
      connect_if_merge(corner, outer_edge);
      helper_[outer_edge] = corner;
    }
  }
}

// One edge ends and the next one starts: a corner on the side of a piece.
void Sweep::pass_through(std::uint32_t corner, std::uint32_t ending, std::uint32_t starting) {
  const auto at = node_[ending];
  const bool region_right = region_right_[ending];
  if (region_right) connect_if_merge(corner, ending);
  node_[ending] = status_.end();
  at->edge = starting;
  node_[starting] = at;
  region_right_[starting] = region_right;
  merge_[corner] = false;
  check_neighbours(at);
  if (region_right) {
    helper_[starting] = corner;
    return;
  }
  const auto left = left_neighbour(at);
  if (left != status_.end() && region_right_[left->edge]) {
    connect_if_merge(corner, left->edge);
    helper_[left->edge] = corner;
  }
}

Status::iterator Sweep::insert(Status::iterator hint, std::uint32_t edge) {
  const auto node = status_.emplace_hint(hint, Crossing{edge});
  node_[edge] = node;
  return node;
}

void Sweep::erase(std::uint32_t edge) {
  status_.erase(node_[edge]);
  node_[edge] = status_.end();
}

void Sweep::connect_if_merge(std::uint32_t corner, std::uint32_t edge) {
  const std::uint32_t helper = helper_[edge];
  if (helper != kNone && merge_[helper]) result_.diagonals.emplace_back(corner, helper);
}

void Sweep::check_neighbours(Status::iterator at) {
  if (at != status_.begin()) check(std::prev(at), at);
  const auto after = std::next(at);
  if (after != status_.end()) check(at, after);
}

void Sweep::check(Status::iterator a, Status::iterator b) {
  if (result_.conflict || !conflict(a->edge, b->edge)) return;
  result_.conflict = EdgeConflict{std::min(a->edge, b->edge), std::max(a->edge, b->edge)};
}

// Whether a corner lies on an edge's closed segment, given the three are on
// one line: its values fall between the ends' (exact comparisons).
bool Sweep::on_segment(std::uint32_t corner, std::uint32_t edge) const {
  const PlanePoint p = points_[corner];
  const PlanePoint a = points_[edge];
  const PlanePoint b = points_[links_.next[edge]];
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool Sweep::conflict(std::uint32_t a, std::uint32_t b) const {
  const std::uint32_t a_end = links_.next[a];
  const std::uint32_t b_end = links_.next[b];
  // Consecutive edges share a corner; they conflict only by folding back,
  // when the far corner of one lies on the other.
  if (a_end == b) return side(a, b_end) == 0 && (on_segment(b_end, a) || on_segment(a, b));
  if (b_end == a) return side(b, a_end) == 0 && (on_segment(a_end, b) || on_segment(b, a));
  const int a1 = side(b, a);
  const int a2 = side(b, a_end);
  const int b1 = side(a, b);
  const int b2 = side(a, b_end);
  if (a1 * a2 < 0 && b1 * b2 < 0) return true;
  return (a1 == 0 && on_segment(a, b)) || (a2 == 0 && on_segment(a_end, b)) ||
         (b1 == 0 && on_segment(b, a)) || (b2 == 0 && on_segment(b_end, a));
}

}  // namespace

std::vector<std::uint32_t> sweep_order(const std::vector<PlanePoint>& points) {
  std::vector<std::uint32_t> order(points.size());
  std::iota(order.begin(), order.end(), 0U);
  std::sort(order.begin(), order.end(), [&points](std::uint32_t a, std::uint32_t b) {
    if (sweep_before(points[a], points[b])) return true;
    if (sweep_before(points[b], points[a])) return false;
    return a < b;
  });
  return order;
}

MonotoneSplit split_monotone(const std::vector<PlanePoint>& points, const RingLinks& links) {
  return Sweep(points, links).run();
}

}  // namespace trivert
