#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trivert {

// A place in a view, in pixels from the view's top left corner.
struct PixelPoint {
  double x = 0;
  double y = 0;
};

// A triangle of a view, sampled at the centres of the view's cells (one a
// pixel): a cell is covered when its centre lies inside. A centre on an edge
// belongs to exactly one of the two triangles that share the edge, and each
// edge is worked out from its two corners in one order whichever triangle
// asks, so that triangles which meet cover every cell once, never twice or
// not at all. Raises nothing.
class CellTriangle {
 public:
  CellTriangle(PixelPoint a, PixelPoint b, PixelPoint c);

  // +1 when the corners run counterclockwise on the screen (Y down), -1
  // clockwise, 0 when the triangle has no area there and covers nothing.
  int turn() const { return turn_; }
  // The rows whose centres it may cover, within `height` rows; false for none.
  bool rows(std::size_t height, std::size_t& first, std::size_t& last) const;
  // The cells of `row` it covers, within `width` columns; false for none.
  bool span(std::size_t row, std::size_t width, std::size_t& from, std::size_t& to) const;
  bool covers(std::size_t column, std::size_t row) const;

 private:
  struct Edge {
    PixelPoint from;
    PixelPoint to;
    double sign;   // the edge's own order against the triangle's
    bool owns;     // a centre on the edge is inside
  };
  bool inside(const Edge& edge, double x, double y) const;

  std::array<PixelPoint, 3> corners_;
  std::array<Edge, 3> edges_{};
  int turn_ = 0;
};

// Appends the path data of every run of neighbouring cells of one row for
// which `in(cell)` holds, as rectangles "Mx yhWv1h-Wz" of the picture's
// pixels, the grid's top left corner at (left, top).
template <typename In>
void append_runs(std::string& path, std::size_t width, std::size_t height, double left, double top,
                 In in) {
  for (std::size_t row = 0; row < height; ++row) {
    std::size_t column = 0;
    while (column < width) {
      if (!in(row * width + column)) {
        ++column;
        continue;
      }
      const std::size_t start = column;
      while (column < width && in(row * width + column)) ++column;
      const std::string length = std::to_string(column - start);
      path += 'M' + std::to_string(static_cast<long long>(left) + static_cast<long long>(start)) +
              ' ' + std::to_string(static_cast<long long>(top) + static_cast<long long>(row)) + 'h' +
              length + "v1h-" + length + 'z';
    }
  }
}

// Which groups of kGroup neighbouring cells of each row of a grid are
// settled (drawing more there can change nothing), so that a row's run of
// settled groups is passed over at once. At most 64 groups a row.
class SettledGroups {
 public:
  static constexpr std::size_t kGroup = 32;

  SettledGroups(std::size_t width, std::size_t height)
      : groups_((width + kGroup - 1) / kGroup), marks_(height, 0) {}

  // Calls visit(from, to) for each run of cells of the row, within from and
  // to, that lies in groups not settled.
  template <typename Visit>
  void each_open(std::size_t row, std::size_t from, std::size_t to, Visit visit) const {
    const std::size_t first = from / kGroup;
    const std::size_t last = to / kGroup;
    for (std::size_t group = first; group <= last; ++group) {
      if ((marks_[row] >> group) & 1U) continue;
      std::size_t end = group;
      while (end < last && ((marks_[row] >> (end + 1)) & 1U) == 0) ++end;
      visit(std::max(from, group * kGroup), std::min(to, end * kGroup + kGroup - 1));
      group = end;
    }
  }
  void settle(std::size_t row, std::size_t group) { marks_[row] |= std::uint64_t{1} << group; }
  std::size_t groups() const { return groups_; }

 private:
  std::size_t groups_;
  std::vector<std::uint64_t> marks_;
};

}  // namespace trivert
