#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace trivert {

// What a format keeps of the last few vertices it met, by the number the
// mode gives each (triangle_sink.h), so that memory stays flat however long
// the input: a vertex used again within its last few triangles is found,
// one met long ago is not. The least recently used one makes room, so the
// fan's anchor, used by every triangle, always stays. Raises nothing.
template <typename Value, std::size_t kSize = 8>
class RecentVertices {
 public:
  // The value kept for `vertex`, null when none is; finding it is a use.
  Value* find(std::uint64_t vertex) {
    for (Entry& entry : entries_) {
      if (entry.used != 0 && entry.vertex == vertex) {
        entry.used = ++clock_;
        return &entry.value;
      }
    }
    return nullptr;
  }

  // Keeps `value` for `vertex` in place of the least recently used one.
  Value& keep(std::uint64_t vertex, const Value& value) {
    Entry* oldest = &entries_[0];
    for (Entry& entry : entries_) {
      if (entry.used < oldest->used) oldest = &entry;
    }
    *oldest = {vertex, ++clock_, value};
    return oldest->value;
  }

 private:
  struct Entry {
    std::uint64_t vertex = 0;
    std::uint64_t used = 0;  // 0 while the entry holds nothing
    Value value{};
  };
  std::array<Entry, kSize> entries_{};
  std::uint64_t clock_ = 0;
};

}  // namespace trivert
