/*
 * Keeps ORs of the columns' band masks ready, so that a run reaching over several groups is
 * answered from at most four words. Within a group they run from either end; across groups they
 * cover 2^k whole groups. After assign(), rebuild() must fill them all, while clear() renews just
 * those its change can reach.
 */
#include "preview/column_bands.h"

#include <algorithm>
#include <bit>

namespace trivert {

// Columns round up to whole groups: 9 make 2 groups, 16 columns and 2 levels of runs. The sizes
// depend on groups_ and columns_ being declared first.
ColumnBands::ColumnBands(std::size_t columns)
    : groups_((columns + kGroup - 1) / kGroup),
      columns_(groups_ * kGroup, 0),
      from_first_(columns_.size(), 0),
      to_last_(columns_.size(), 0),
      runs_(groups_ * static_cast<std::size_t>(std::bit_width(groups_)), 0) {}

void ColumnBands::rebuild() {
  for (std::size_t group = 0; group < groups_; ++group) gather(group);
  // Each level joins two runs of the level below, so level 0 must be complete. With 5 groups,
  // level 1 has starts 0 to 3 and level 2 has 0 and 1.
  for (std::size_t step = 1, level = 1; 2 * step <= groups_; step *= 2, ++level) {
    for (std::size_t group = 0; group + 2 * step <= groups_; ++group) {
      runs_[level * groups_ + group] =
          runs_[(level - 1) * groups_ + group] | runs_[(level - 1) * groups_ + group + step];
    }
  }
}

void ColumnBands::clear(std::size_t group, std::uint32_t columns, std::uint64_t bands) {
  bool changed = false;
  // Each turn drops the lowest set bit, so 0b101 visits columns 0 and 2. Bits from kGroup up must
  // be clear, or they would reach into the next group.
  for (; columns != 0; columns &= columns - 1) {
    std::uint64_t& column =
        columns_[group * kGroup + static_cast<std::size_t>(std::countr_zero(columns))];
    changed = changed || (column & bands) != 0;
    column &= ~bands;
  }
  if (!changed) return;
  const std::uint64_t before = runs_[group];
  gather(group);
  // A band that another column of the group still lacks leaves the group's total as it was, and
  // then no longer run changes.
  if (runs_[group] != before) spread(group);
}

std::uint64_t ColumnBands::among(std::size_t first, std::size_t last) const {
  const std::size_t first_group = first / kGroup;
  const std::size_t last_group = last / kGroup;
  // Within one group the stored answers could take in columns outside the run, so its columns, at
  // most kGroup, are read directly. Needs first <= last, both within the grid.
  if (first_group == last_group) {
    std::uint64_t bands = 0;
    for (std::size_t column = first; column <= last; ++column) bands |= columns_[column];
    return bands;
  }
  std::uint64_t bands = to_last_[first] | from_first_[last];
  if (first_group + 1 < last_group) {
    // Two runs of 2^k groups that overlap cover the groups between.
    const std::size_t from = first_group + 1;
    const std::size_t count = last_group - from;
    // The largest k with 2^k <= count. For groups 3 to 7 count is 5 and k is 2: the runs of four
    // from 3 and from 4 overlap, which an OR does not mind.
    const auto level = static_cast<std::size_t>(std::bit_width(count / 2));
    bands |= runs_[level * groups_ + from] |
             runs_[level * groups_ + last_group - (std::size_t{1} << level)];
  }
  return bands;
}

// The group's own answers, and what it gathers at level 0.
void ColumnBands::gather(std::size_t group) {
  const std::size_t first = group * kGroup;
  std::uint64_t bands = 0;
  for (std::size_t i = 0; i < kGroup; ++i) from_first_[first + i] = bands |= columns_[first + i];
  bands = 0;
  for (std::size_t i = kGroup; i-- > 0;) to_last_[first + i] = bands |= columns_[first + i];
  runs_[group] = bands;
}

// The runs at every level above 0 that hold the group.
void ColumnBands::spread(std::size_t group) {
  for (std::size_t step = 1, level = 1; 2 * step <= groups_; step *= 2, ++level) {
    // Of 5 groups, group 3 lies in the level 1 runs from 2 and 3, and in the level 2 runs from 0
    // and 1. Levels go upwards, as each reads the one below.
    const std::size_t from = group + 1 >= 2 * step ? group + 1 - 2 * step : 0;
    const std::size_t to = std::min(group, groups_ - 2 * step);
    for (std::size_t start = from; start <= to; ++start) {
      runs_[level * groups_ + start] =
          runs_[(level - 1) * groups_ + start] | runs_[(level - 1) * groups_ + start + step];
    }
  }
}

}  // namespace trivert
