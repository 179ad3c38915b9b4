#include "preview/flat_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace trivert {
namespace {

// The bits of a cell: covered facing the eye once and more than once, the
// same facing away, by a triangle that faces the other way, on the outline.
constexpr std::uint8_t kFacingOnce = 1;
constexpr std::uint8_t kFacingMore = 2;
constexpr std::uint8_t kAwayOnce = 4;
constexpr std::uint8_t kAwayMore = 8;
constexpr std::uint8_t kWarning = 16;
constexpr std::uint8_t kOutline = 32;
// A cell with all of these can change no more but by the outline.
constexpr std::uint8_t kSettled = 31;

bool covered(std::uint8_t cell) { return (cell & (kFacingOnce | kAwayOnce)) != 0; }

// The kinds of cells drawn, each its colour, the later over the earlier:
// covered, covered more than once facing one way, facing the other way, the
// outline. A cell is drawn as the last kind it is.
constexpr std::array<const char*, 4> kColours{"#7fa7db", "#1f4f8f", "#f26b0f", "#7b1fa2"};
constexpr std::size_t kNone = kColours.size();

std::size_t kind_of(std::uint8_t cell, bool layers_overlap) {
  if ((cell & kOutline) != 0) return 3;
  if ((cell & kWarning) != 0) return 2;
  if (layers_overlap && (cell & (kFacingMore | kAwayMore)) != 0) return 1;
  return covered(cell) ? 0 : kNone;
}

}  // namespace

FlatView::FlatView(const Box& box, std::size_t across, std::size_t up)
    : fit_(box, across, up, kWidth, kHeight), cells_(kWidth * kHeight, 0), settled_(kHeight) {}

void FlatView::cover(std::size_t row, std::size_t from, std::size_t to, std::uint8_t bits) {
  const std::uint8_t once = bits & (kFacingOnce | kAwayOnce);
  const auto more = static_cast<std::uint8_t>(once << 1);
  const std::uint8_t warning = bits & kWarning;
  std::uint8_t* at = cells_.data() + row * kWidth;
  for (std::size_t column = from; column <= to; ++column) {
    std::uint8_t& cell = at[column];
    cell |= static_cast<std::uint8_t>(((cell & once) != 0 ? more : once) | warning);
  }
  // The groups wholly inside the run may have settled.
  for (std::size_t group = (from + SettledGroups::kGroup - 1) / SettledGroups::kGroup;
       (group + 1) * SettledGroups::kGroup - 1 <= to; ++group) {
    const std::uint8_t* first = at + group * SettledGroups::kGroup;
    if (std::all_of(first, first + SettledGroups::kGroup,
                    [](std::uint8_t c) { return (c & kSettled) == kSettled; })) {
      settled_.settle(row, group);
    }
  }
}

void FlatView::draw(const Triangle& triangle, bool warning) {
  const CellTriangle cells(fit_.place(triangle[0]), fit_.place(triangle[1]),
                           fit_.place(triangle[2]));
  const auto bits = static_cast<std::uint8_t>((cells.turn() > 0 ? kFacingOnce : kAwayOnce) |
                                              (warning ? kWarning : 0));
  cells.each_run(kWidth, kHeight, [&](std::size_t row, std::size_t from, std::size_t to) {
    settled_.each_open(row, from, to,
                       [&](std::size_t a, std::size_t b) { cover(row, a, b, bits); });
  });
}

void FlatView::line(PixelPoint from, PixelPoint to) {
  // Two steps a pixel along the longer direction; within a view, a few
  // hundred at most.
  const auto steps = static_cast<std::size_t>(
      std::ceil(2 * std::max(std::fabs(to.x - from.x), std::fabs(to.y - from.y))));
  for (std::size_t step = 0; step <= steps; ++step) {
    const double share = steps > 0 ? static_cast<double>(step) / static_cast<double>(steps) : 0;
    const double x = std::floor(from.x + (to.x - from.x) * share);
    const double y = std::floor(from.y + (to.y - from.y) * share);
    if (x >= 0 && y >= 0 && x < static_cast<double>(kWidth) && y < static_cast<double>(kHeight)) {
      cells_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] |= kOutline;
    }
  }
}

void FlatView::add_outline(const Triangle& triangle, const OutlineStep& step) {
  for (std::size_t i = 0; i < step.count; ++i) {
    const PixelPoint corner = fit_.place(triangle[step.corners[i]]);
    if (i > 0 || (!step.starts && outline_open_)) line(last_outline_, corner);
    last_outline_ = corner;
    outline_open_ = true;
  }
}

void FlatView::outline_covered() {
  const auto is_covered = [&](std::size_t column, std::size_t row) {
    return column < kWidth && row < kHeight && covered(cells_[row * kWidth + column]);
  };
  for (std::size_t row = 0; row < kHeight; ++row) {
    for (std::size_t column = 0; column < kWidth; ++column) {
      if (!is_covered(column, row)) continue;
      // Columns and rows before the first wrap round to none.
      if (!is_covered(column - 1, row) || !is_covered(column + 1, row) ||
          !is_covered(column, row - 1) || !is_covered(column, row + 1)) {
        cells_[row * kWidth + column] |= kOutline;
      }
    }
  }
}

std::string FlatView::elements(double left, double top, bool layers_overlap) const {
  const std::vector<std::string> colours(kColours.begin(), kColours.end());
  return run_elements(colours, kWidth, kHeight, left, top,
                      [&](std::size_t cell) { return kind_of(cells_[cell], layers_overlap); });
}

}  // namespace trivert
