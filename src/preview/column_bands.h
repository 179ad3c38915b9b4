#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace trivert {

// For each column of a grid, the bands of rows (at most 64: bit b for band
// b) where it still lacks something, answered for any run of columns in a
// few word operations: a triangle whose box holds no such band is passed
// over at once. The columns come in groups of kGroup (a grid's tiles);
// taking bands off costs more than asking, as they are taken off once each
// and asked about for every triangle. Raises nothing but std::bad_alloc.
class ColumnBands {
 public:
  static constexpr std::size_t kGroup = 8;

  // `columns` columns lacking nothing.
  explicit ColumnBands(std::size_t columns);

  // Gives the column these bands, until rebuild() the answers are stale.
  void assign(std::size_t column, std::uint64_t bands) { columns_[column] = bands; }
  void rebuild();
  // Takes `bands` off those of the group's columns whose bit is set in
  // `columns` (bit c for the group's column c).
  void clear(std::size_t group, std::uint32_t columns, std::uint64_t bands);
  // The bands some column from `first` to `last` lacks.
  std::uint64_t among(std::size_t first, std::size_t last) const;

 private:
  void gather(std::size_t group);
  void spread(std::size_t group);

  std::size_t groups_;
  std::vector<std::uint64_t> columns_;
  // For each column, what the columns of its group gather from the group's
  // first column to it, and from it to the group's last.
  std::vector<std::uint64_t> from_first_;
  std::vector<std::uint64_t> to_last_;
  // At level k * groups_ + g, what the 2^k groups from g on gather (while
  // they lie within the grid).
  std::vector<std::uint64_t> runs_;
};

}  // namespace trivert
