#pragma once

#include <algorithm>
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
  // Calls visit(row, from, to) for the cells of each row it covers, within
  // `width` and `height`. The rows are first sifted, without a branch for
  // each, down to those a run may lie in: most rows a thin triangle
  // crosses hold no cell's centre.
  template <typename Visit>
  void each_run(std::size_t width, std::size_t height, Visit visit) const;

 private:
  struct Edge {
    PixelPoint from;
    PixelPoint to;
    double sign;  // the edge's own order against the triangle's
    bool owns;    // a centre on the edge is inside
  };
  // Where an edge crosses the rows: between low and high, at x from its
  // start at `y` by `slope` a row (a level edge: at from_x to to_x).
  struct Crossing {
    double low;
    double high;
    double x;
    double y;
    double slope;
    double other_x;
    bool level;
  };
  bool inside(const Edge& edge, double x, double y) const;
  bool reach(double y, double& left, double& right) const;
  // Whether a run may lie in the row; true for every row span() finds one in.
  bool may_cover(std::size_t row) const;

  std::array<Edge, 3> edges_{};
  std::array<Crossing, 3> crossings_{};
  // The corners from the top down, and the slopes of the long edge from
  // the top to the bottom and of the two short ones by the middle corner.
  std::array<PixelPoint, 3> by_height_{};
  double long_slope_ = 0;
  double upper_slope_ = 0;
  double lower_slope_ = 0;
  // The rows whose centres lie at a corner's height, where an edge may lie
  // level; none where the number is past every row.
  std::array<std::size_t, 3> corner_rows_{};
  int turn_ = 0;
};

inline bool CellTriangle::may_cover(std::size_t row) const {
  // Looser than span's own margin, and never less than a whole number of
  // rows and columns from the grid.
  constexpr double kLoose = 1e-6;
  constexpr double kShift = 1 << 20;
  const PixelPoint& top = by_height_[0];
  const PixelPoint& middle = by_height_[1];
  const double y = static_cast<double>(row) + 0.5;
  const double along = top.x + (y - top.y) * long_slope_;
  const double beside =
      y < middle.y ? top.x + (y - top.y) * upper_slope_ : middle.x + (y - middle.y) * lower_slope_;
  const double low = std::min(along, beside) - 0.5 - kLoose;
  const double high = std::max(along, beside) - 0.5 + kLoose;
  const double floor_high = static_cast<double>(static_cast<long long>(high + kShift)) - kShift;
  // Added as numbers, so that no test branches.
  return static_cast<int>(floor_high >= low) + static_cast<int>(row == corner_rows_[0]) +
             static_cast<int>(row == corner_rows_[1]) + static_cast<int>(row == corner_rows_[2]) >
         0;
}

template <typename Visit>
void CellTriangle::each_run(std::size_t width, std::size_t height, Visit visit) const {
  std::size_t first = 0;
  std::size_t last = 0;
  if (!rows(height, first, last)) return;
  constexpr std::size_t kBatch = 64;
  std::array<std::size_t, kBatch> found{};
  for (std::size_t start = first; start <= last; start += kBatch) {
    const std::size_t end = std::min(last, start + kBatch - 1);
    std::size_t count = 0;
    for (std::size_t row = start; row <= end; ++row) {
      found[count] = row;
      count += may_cover(row) ? 1 : 0;
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t from = 0;
      std::size_t to = 0;
      if (span(found[i], width, from, to)) visit(found[i], from, to);
    }
  }
}

// The path elements of the runs of neighbouring cells of one row that
// share a code: code(cell) < colours.size() is drawn in colours[code], as
// rectangles "Mx yhWv1h-Wz" of the picture's pixels, one element a colour,
// the grid's top left corner at (left, top).
template <typename Code>
std::string run_elements(const std::vector<std::string>& colours, std::size_t width,
                         std::size_t height, double left, double top, Code code) {
  std::vector<std::string> paths(colours.size());
  const auto x0 = static_cast<long long>(left);
  const auto y0 = static_cast<long long>(top);
  for (std::size_t row = 0; row < height; ++row) {
    std::size_t column = 0;
    while (column < width) {
      const std::size_t kind = code(row * width + column);
      const std::size_t start = column;
      while (column < width && code(row * width + column) == kind) ++column;
      if (kind >= paths.size()) continue;
      const std::string length = std::to_string(column - start);
      std::string& path = paths[kind];
      path += 'M';
      path += std::to_string(x0 + static_cast<long long>(start));
      path += ' ';
      path += std::to_string(y0 + static_cast<long long>(row));
      path += 'h';
      path += length;
      path += "v1h-";
      path += length;
      path += 'z';
    }
  }
  std::string text;
  for (std::size_t kind = 0; kind < paths.size(); ++kind) {
    if (paths[kind].empty()) continue;
    text += R"(<path fill=")" + colours[kind] + R"(" shape-rendering="crispEdges" d=")" +
            paths[kind] + "\"/>\n";
  }
  return text;
}

// Which groups of kGroup neighbouring cells of each row of a grid are
// settled (drawing more there can change nothing), so that a row's run of
// settled groups is passed over at once. At most 64 groups a row.
class SettledGroups {
 public:
  static constexpr std::size_t kGroup = 32;

  explicit SettledGroups(std::size_t height) : marks_(height, 0) {}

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

 private:
  std::vector<std::uint64_t> marks_;
};

}  // namespace trivert
