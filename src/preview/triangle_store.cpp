#include "preview/triangle_store.h"

#include <cstring>
#include <new>

namespace trivert {
namespace {

// A corner's code: the corner of the triangle before it with that number
// (repeated_corner), or one that follows the code byte.
constexpr unsigned kNewCorner = 3;

// A facing as one byte: 0 for a degenerate triangle, else one more than
// twice the axis and one more again for a positive sign.
std::uint8_t facing_code(const Facing& facing) {
  if (facing.degenerate) return 0;
  return static_cast<std::uint8_t>(1 + 2 * facing.axis + (facing.sign > 0 ? 1 : 0));
}

Facing facing_from(unsigned code) {
  if (code == 0) return {};
  return {false, (code - 1) / 2, (code - 1) % 2 != 0 ? 1 : -1};
}

}  // namespace

const std::uint8_t* TriangleStore::unpack(const std::uint8_t* at, Triangle& triangle,
                                          Facing& facing) {
  const Triangle before = triangle;
  const unsigned code = *at++;
  facing = facing_from(*at++);
  for (std::size_t i = 0; i < 3; ++i) {
    const unsigned from = code >> (2 * i) & 3U;
    if (from == kNewCorner) {
      std::memcpy(&triangle[i], at, sizeof(Point));
      at += sizeof(Point);
    } else {
      triangle[i] = before[from];
    }
  }
  return at;
}

void TriangleStore::give_up() {
  holds_ = false;
  pieces_ = decltype(pieces_)();
  next_ = nullptr;
  end_ = nullptr;
  bytes_ = 0;
}

void TriangleStore::add(const MeasuredTriangle& measured) {
  if (!holds_) return;
  // A record never runs from one piece into the next, and the end mark
  // always fits after it.
  if (static_cast<std::size_t>(end_ - next_) <= kLongestRecord) {
    try {
      pieces_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kPiece));
    } catch (const std::bad_alloc&) {
      give_up();
      return;
    }
    next_ = pieces_.back().get();
    end_ = next_ + kPiece;
  }
  const Triangle& triangle = measured.triangle();
  std::uint8_t* at = next_ + 2;
  unsigned code = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto from =
        triangles_ > 0 ? static_cast<unsigned>(repeated_corner(last_, triangle[i])) : kNewCorner;
    if (from == kNewCorner) {
      std::memcpy(at, &triangle[i], sizeof(Point));
      at += sizeof(Point);
    }
    code |= from << (2 * i);
  }
  next_[0] = static_cast<std::uint8_t>(code);
  next_[1] = facing_code(measured.facing());
  *at = kPieceEnd;
  bytes_ += static_cast<std::size_t>(at - next_);
  next_ = at;
  last_ = triangle;
  ++triangles_;
  if (bytes_ > kMostBytes * triangles_ + kLongestRecord - kMostBytes || bytes_ > kMostHeld) {
    give_up();
  }
}

}  // namespace trivert
