#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "filling/monotone_split.h"

namespace trivert {

// Cuts the region along the sweep's diagonals and hands each piece to
// `piece` as its corners in counterclockwise order (the region on the left),
// one piece at a time in a buffer that is reused: the pieces are exactly the
// region, each monotone in the sweep order. Time O(n log n). Raises only
// std::bad_alloc, and what `piece` raises.
void for_each_piece(const CornerTurns& corners, const MonotoneSplit& split,
                    const std::function<void(const std::vector<std::uint32_t>&)>& piece);

}  // namespace trivert
