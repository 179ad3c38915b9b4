#include "filling/monotone_split.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <set>
#include <utility>

namespace trivert {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

class Sweep;

// A node of the sweep line: the edge crossing it there.
struct Crossing {
  std::uint32_t edge;
};

// Only lower_bound takes a corner: the first edge not left of it.
struct CornerQuery {
  std::uint32_t corner;
};

// Left to right along the sweep line.
struct LeftOf {
  using is_transparent = void;
  const Sweep* sweep;
  bool operator()(const Crossing& a, const Crossing& b) const;
  bool operator()(const Crossing& a, CornerQuery b) const;
};

using Status = std::multiset<Crossing, LeftOf>;

// The sweep goes through the corners in sweep order, keeping the edges that
// cross the sweep line in the status, left to right. Its invariants, before
// each corner p:
//   - the status edges run from a corner before p to one after it, and no
//     two of them cross or overlap: the sweep stops at the first crossing
//     it finds, before it passes any, so the order of the status is a
//     strict weak order at every comparison;
//   - every corner before p that lies on a status edge has cut it, and
//     edges that overlap from a common corner have been folded into one, so
//     each status edge is boundary (met an odd number of times);
//   - a gap between neighbouring status edges is inside the region when
//     the edge on its left has region_right; for each inside gap the edge
//     on its left keeps its helper, the last corner seen in the gap, and
//     whether that corner was a merge corner still waiting for a diagonal.
// At p the edges ending at p (lower edges) and the edges passing through p
// (cut there) form one run of the status. The corner kinds are the
// textbook's: a start corner opens an inside gap between two upper edges, an
// end corner closes one between two lower edges, a split corner (no lower
// edge, inside a gap) divides a gap and joins the gap's helper by a
// diagonal, a merge corner (no upper edge, inside gaps on both sides) joins
// two gaps and waits for the next corner seen in the joined gap, and a
// regular corner continues a gap on one side. A corner may be several of
// these at once, one per gap it touches.
class Sweep {
 public:
  Sweep(const CornerTurns& corners, const std::vector<Segment>& segments,
        std::vector<std::uint32_t> order);

  MonotoneSplit run();

  // > 0 when the corner lies left of the edge, seen along the sweep.
  int side(std::uint32_t edge, std::uint32_t corner) const {
    return corners_.turn(lower_[edge], upper_[edge], corner);
  }
  bool edge_left_of(std::uint32_t a, std::uint32_t b) const;

 private:
  struct Run {
    Status::iterator first;
    Status::iterator last;  // one past
  };

  void visit(std::uint32_t corner);
  Run run_through(std::uint32_t corner);
  void cut_at(std::uint32_t corner, const Run& run);
  void connect_waiting(std::uint32_t corner, std::uint32_t gap);
  void touch_gaps_below(std::uint32_t corner, Status::iterator left, const Run& run,
                        bool has_upper);
  void take_upper(std::uint32_t corner);
  void fold_group(std::size_t first, std::size_t last);
  void close_run(const Run& run);
  void open_upper(std::uint32_t corner, Status::iterator left, Status::iterator before,
                  bool inside_left, bool merge);
  bool crosses(std::uint32_t a, std::uint32_t b) const;
  void check(Status::iterator left, Status::iterator right);

  std::uint32_t add_edge(std::uint32_t lower, std::uint32_t upper, std::uint32_t source);
  bool before(std::uint32_t a, std::uint32_t b) const { return rank_[a] < rank_[b]; }

  const CornerTurns& corners_;
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> rank_;
  // Edges, by number: their corners in sweep order, the segment they were
  // cut from, and the list of edges that start at a corner (first_up_,
  // next_up_).
  std::vector<std::uint32_t> lower_;
  std::vector<std::uint32_t> upper_;
  std::vector<std::uint32_t> source_;
  std::vector<std::uint32_t> first_up_;
  std::vector<std::uint32_t> next_up_;
  // The gap right of each status edge.
  std::vector<bool> region_right_;
  std::vector<std::uint32_t> helper_;
  std::vector<bool> waiting_;
  std::vector<bool> in_status_;

  std::vector<std::uint32_t> upper_edges_;  // of the corner visited, left to right
  Status status_;
  MonotoneSplit result_;
};

Sweep::Sweep(const CornerTurns& corners, const std::vector<Segment>& segments,
             std::vector<std::uint32_t> order)
    : corners_(corners), order_(std::move(order)), status_(LeftOf{this}) {
  const auto count = static_cast<std::uint32_t>(corners.points().size());
  const std::vector<std::uint32_t>& order_of = order_;
  rank_.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) rank_[order_of[i]] = i;
  first_up_.assign(count, kNone);
  const std::size_t edges = segments.size();
  lower_.reserve(edges);
  upper_.reserve(edges);
  source_.reserve(edges);
  next_up_.reserve(edges);
  for (std::uint32_t s = 0; s < edges; ++s) {
    const auto [from, to] = segments[s];
    if (from == to) continue;
    if (before(from, to)) {
      add_edge(from, to, s);
    } else {
      add_edge(to, from, s);
    }
  }
}

std::uint32_t Sweep::add_edge(std::uint32_t lower, std::uint32_t upper, std::uint32_t source) {
  const auto edge = static_cast<std::uint32_t>(lower_.size());
  lower_.push_back(lower);
  upper_.push_back(upper);
  source_.push_back(source);
  next_up_.push_back(first_up_[lower]);
  region_right_.push_back(false);
  helper_.push_back(kNone);
  waiting_.push_back(false);
  in_status_.push_back(false);
  first_up_[lower] = edge;
  return edge;
}

bool Sweep::edge_left_of(std::uint32_t a, std::uint32_t b) const {
  if (a == b) return false;
  // Judge the later edge's start against the earlier edge; from a shared
  // start, the later edge's other end. Edges that overlap never meet here.
  if (!before(lower_[a], lower_[b])) {
    int s = side(b, lower_[a]);
    if (s == 0) s = side(b, upper_[a]);
    return s != 0 ? s > 0 : a < b;
  }
  int s = side(a, lower_[b]);
  if (s == 0) s = side(a, upper_[b]);
  return s != 0 ? s < 0 : a < b;
}

bool LeftOf::operator()(const Crossing& a, const Crossing& b) const {
  return sweep->edge_left_of(a.edge, b.edge);
}
bool LeftOf::operator()(const Crossing& a, CornerQuery b) const {
  return sweep->side(a.edge, b.corner) < 0;
}

MonotoneSplit Sweep::run() {
  const auto count = static_cast<std::uint32_t>(rank_.size());
  const std::vector<std::uint32_t>& order = order_;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Only the first corner at a point carries segments.
    if (i > 0 && corners_.same(order[i - 1], order[i])) continue;
    visit(order[i]);
  }
  if (!result_.crossings.empty()) {
    result_.boundary.clear();
    result_.boundary_sources.clear();
    result_.diagonals.clear();
  }
  result_.rank = std::move(rank_);
  return std::move(result_);
}

void Sweep::visit(std::uint32_t corner) {
  const Run run = run_through(corner);
  cut_at(corner, run);
  take_upper(corner);
  const bool has_lower = run.first != run.last;
  const bool has_upper = !upper_edges_.empty();
  // A corner whose segments all cancelled is no corner of the region.
  if (!has_lower && !has_upper) return;
  const auto left = run.first == status_.begin() ? status_.end() : std::prev(run.first);
  const bool inside_left = left != status_.end() && region_right_[left->edge];
  touch_gaps_below(corner, left, run, has_upper);
  close_run(run);
  const bool merge = inside_left && has_lower && !has_upper;
  open_upper(corner, left, run.last, inside_left, merge);
}

// The status edges that end at the corner or pass through it.
Sweep::Run Sweep::run_through(std::uint32_t corner) {
  const auto first = status_.lower_bound(CornerQuery{corner});
  Status::iterator last = first;
  while (last != status_.end() && side(last->edge, corner) == 0) ++last;
  return {first, last};
}

// Cuts the edges that pass through the corner: the lower part ends here,
// the upper part starts here.
void Sweep::cut_at(std::uint32_t corner, const Run& run) {
  for (auto at = run.first; at != run.last; ++at) {
    const std::uint32_t edge = at->edge;
    if (upper_[edge] == corner) continue;
    const std::uint32_t upper = upper_[edge];
    upper_[edge] = corner;
    add_edge(corner, upper, source_[edge]);
  }
}

void Sweep::connect_waiting(std::uint32_t corner, std::uint32_t gap) {
  if (region_right_[gap] && waiting_[gap]) {
    result_.diagonals.emplace_back(corner, helper_[gap]);
    waiting_[gap] = false;
  }
}

// Every inside gap below the corner that it touches: a merge corner waiting
// there gets its diagonal, and a split corner joins the gap's helper.
void Sweep::touch_gaps_below(std::uint32_t corner, Status::iterator left, const Run& run,
                             bool has_upper) {
  if (left != status_.end()) {
    const std::uint32_t gap = left->edge;
    const bool split = run.first == run.last && has_upper && region_right_[gap];
    if (split && !waiting_[gap]) result_.diagonals.emplace_back(corner, helper_[gap]);
    connect_waiting(corner, gap);
  }
  for (auto at = run.first; at != run.last; ++at) connect_waiting(corner, at->edge);
}

// The edges that start at the corner, left to right, with edges that
// overlap folded (fold_group).
void Sweep::take_upper(std::uint32_t corner) {
  upper_edges_.clear();
  for (std::uint32_t e = first_up_[corner]; e != kNone; e = next_up_[e]) upper_edges_.push_back(e);
  first_up_[corner] = kNone;
  // All go up from one corner, so their directions are ordered by turns; on
  // one line, the shorter first.
  std::sort(upper_edges_.begin(), upper_edges_.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int turn = corners_.turn(corner, upper_[b], upper_[a]);
    if (turn != 0) return turn > 0;
    if (upper_[a] != upper_[b]) return before(upper_[a], upper_[b]);
    return a < b;
  });
  std::size_t kept = 0;
  for (std::size_t first = 0; first < upper_edges_.size();) {
    std::size_t last = first + 1;
    while (last < upper_edges_.size() &&
           corners_.turn(corner, upper_[upper_edges_[first]], upper_[upper_edges_[last]]) == 0) {
      ++last;
    }
    const std::uint32_t shortest = upper_edges_[first];
    fold_group(first, last);
    if ((last - first) % 2 == 1) upper_edges_[kept++] = shortest;
    first = last;
  }
  upper_edges_.resize(kept);
}

// Edges from the corner along one line, shortest first, reaching q1 <= q2
// <= ... <= qk: the stretch from q(i) to q(i+1) is met k - i times. The
// shortest edge stays (the caller keeps it when k is odd); the others carry
// the stretches met an odd number of times, starting later.
void Sweep::fold_group(std::size_t first, std::size_t last) {
  const std::size_t k = last - first;
  for (std::size_t i = 1; i < k; ++i) {
    const std::uint32_t edge = upper_edges_[first + i];
    const std::uint32_t from = upper_[upper_edges_[first + i - 1]];
    if ((k - i) % 2 == 0 || from == upper_[edge]) continue;
    lower_[edge] = from;
    next_up_[edge] = first_up_[from];
    first_up_[from] = edge;
  }
}

// The run's edges leave the status, each a stretch of the boundary walked
// with the region on its left.
void Sweep::close_run(const Run& run) {
  for (auto at = run.first; at != run.last;) {
    const std::uint32_t edge = at->edge;
    if (region_right_[edge]) {
      result_.boundary.emplace_back(upper_[edge], lower_[edge]);
    } else {
      result_.boundary.emplace_back(lower_[edge], upper_[edge]);
    }
    result_.boundary_sources.push_back(source_[edge]);
    in_status_[edge] = false;
    at = status_.erase(at);
  }
}

// The corner's upper edges enter the status where the run was; the gaps
// they open take the corner as helper.
void Sweep::open_upper(std::uint32_t corner, Status::iterator left, Status::iterator before,
                       bool inside_left, bool merge) {
  if (inside_left) {
    helper_[left->edge] = corner;
    waiting_[left->edge] = merge;
  }
  bool inside = inside_left;
  auto first = before;
  auto last = before;
  for (const std::uint32_t edge : upper_edges_) {
    inside = !inside;
    region_right_[edge] = inside;
    helper_[edge] = corner;
    waiting_[edge] = false;
    in_status_[edge] = true;
    last = status_.emplace_hint(before, Crossing{edge});
    if (first == before) first = last;
  }
  if (upper_edges_.empty()) {
    check(left, before);
    return;
  }
  check(first == status_.begin() ? status_.end() : std::prev(first), first);
  if (in_status_[upper_edges_.back()]) check(last, std::next(last));
}

// Two neighbours that cross (iterators into the status; its end for none)
// are noted and leave the status, so that no comparison ever meets edges
// that cross; the edges that become neighbours are checked in turn. The
// sweep then decomposes nothing, but finds the crossings of the edges that
// stay.
void Sweep::check(Status::iterator left, Status::iterator right) {
  while (left != status_.end() && right != status_.end() && crosses(left->edge, right->edge)) {
    result_.crossings.push_back({std::min(source_[left->edge], source_[right->edge]),
                                 std::max(source_[left->edge], source_[right->edge])});
    const auto outer_left = left == status_.begin() ? status_.end() : std::prev(left);
    const auto outer_right = std::next(right);
    in_status_[left->edge] = false;
    in_status_[right->edge] = false;
    status_.erase(left);
    status_.erase(right);
    left = outer_left;
    right = outer_right;
  }
}

// Whether two edges cross inside both.
bool Sweep::crosses(std::uint32_t a, std::uint32_t b) const {
  const int a1 = side(b, lower_[a]);
  const int a2 = side(b, upper_[a]);
  if (a1 * a2 >= 0) return false;
  const int b1 = side(a, lower_[b]);
  const int b2 = side(a, upper_[b]);
  return b1 * b2 < 0;
}

}  // namespace

std::vector<std::uint32_t> sweep_order(const CornerTurns& corners) {
  const std::vector<PlanePoint>& points = corners.points();
  const auto count = static_cast<std::uint32_t>(points.size());
  // First on the doubles alone, each key beside its corner so that the sort
  // runs through memory in order.
  struct Key {
    double y, x;
    std::uint32_t corner;
  };
  std::vector<Key> keys(count);
  for (std::uint32_t c = 0; c < count; ++c) keys[c] = {points[c].y, points[c].x, c};
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.y != b.y) return a.y < b.y;
    if (a.x != b.x) return a.x < b.x;
    return a.corner < b.corner;
  });
  std::vector<std::uint32_t> order(count);
  for (std::uint32_t i = 0; i < count; ++i) order[i] = keys[i].corner;
  std::vector<Key>().swap(keys);
  if (corners.by_doubles()) return order;
  // Neighbours whose y lie far apart are in the order written, and so is
  // everything either side of them; a run of close neighbours is put in
  // that order again on the values written.
  const auto exactly = [&corners](std::uint32_t a, std::uint32_t b) {
    if (corners.before(a, b)) return true;
    if (corners.before(b, a)) return false;
    return a < b;
  };
  for (std::uint32_t start = 0; start < count;) {
    std::uint32_t end = start + 1;
    while (end < count && !CornerTurns::far_apart(points[order[end - 1]].y, points[order[end]].y)) {
      ++end;
    }
    if (end - start > 1) std::sort(order.begin() + start, order.begin() + end, exactly);
    start = end;
  }
  return order;
}

MonotoneSplit split_monotone(const CornerTurns& corners, const std::vector<Segment>& segments,
                             std::vector<std::uint32_t> order) {
  return Sweep(corners, segments, std::move(order)).run();
}

}  // namespace trivert
