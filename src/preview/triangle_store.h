#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "preview/corner_text.h"
#include "preview/scene_checks.h"
#include "preview/scene_shape.h"

namespace trivert {

// The triangles of one reading of a scene and their facings, held in order
// so that they can be drawn without reading the scene again. Each is kept as
// a byte that says which of its corners repeat a corner of the triangle
// before it, a byte for its facing, and the corners that do not repeat, bit
// for bit: a fan or walls, whose triangles each bring one new corner, take
// 26 bytes a triangle. It holds at most kMostBytes a triangle on the whole
// (and one triangle's more), so that with the 32 of the 3-D view's own the
// preview holds at most 64 bytes a triangle, and at most kMostHeld bytes in
// all. A scene past either, one whose triangles share few corners or a very
// large one, makes it give up and free what it held; that scene is read
// again instead. Raises nothing: running out of memory is giving up too.
class TriangleStore {
 public:
  static constexpr std::size_t kMostBytes = 32;
  static constexpr std::size_t kMostHeld = std::size_t{256} << 20;

  // Keeps the triangle after the others; nothing once given up.
  void add(const MeasuredTriangle& measured);
  // Whether every triangle added is held.
  bool holds() const { return holds_; }
  std::size_t triangles() const { return triangles_; }
  // The bytes held (what the pieces hold, not their room).
  std::size_t bytes() const { return bytes_; }

  // Calls visit(measured) for each triangle held, in the order added, with
  // the facing it was added with.
  template <typename Visit>
  void each(Visit visit) const {
    Triangle triangle{};
    Facing facing;
    for (const std::unique_ptr<std::uint8_t[]>& piece : pieces_) {
      for (const std::uint8_t* at = piece.get(); *at != kPieceEnd;) {
        at = unpack(at, triangle, facing);
        visit(MeasuredTriangle(triangle, facing));
      }
    }
  }

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 18;
  // The two bytes and three new corners.
  static constexpr std::size_t kLongestRecord = 2 + 3 * sizeof(Point);
  // The byte after the last record of a piece, where the next would begin
  // (no record begins so).
  static constexpr std::uint8_t kPieceEnd = 0xff;

  static const std::uint8_t* unpack(const std::uint8_t* at, Triangle& triangle, Facing& facing);
  void give_up();

  std::vector<std::unique_ptr<std::uint8_t[]>> pieces_;
  std::uint8_t* next_ = nullptr;  // where the next record goes, in the last piece
  std::uint8_t* end_ = nullptr;   // the end of the last piece
  Triangle last_{};
  std::size_t triangles_ = 0;
  std::size_t bytes_ = 0;
  bool holds_ = true;
};

}  // namespace trivert
