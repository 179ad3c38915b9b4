#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace trivert {

// A list of 64-bit numbers held in four bytes each while every one fits in
// 32 bits, and in eight from the first that does not: line numbers and text
// offsets are nearly always small, and the modes that hold an outline keep
// one a corner. Raises only std::bad_alloc.
class CompactNumbers {
 public:
  void push_back(std::uint64_t value) {
    if (!wide_ && value <= std::numeric_limits<std::uint32_t>::max()) {
      narrow_.push_back(static_cast<std::uint32_t>(value));
      return;
    }
    if (!wide_) widen();
    all_.push_back(value);
  }
  std::uint64_t operator[](std::size_t at) const { return wide_ ? all_[at] : narrow_[at]; }
  std::size_t size() const { return wide_ ? all_.size() : narrow_.size(); }
  // Keeps the first `count` numbers.
  void shorten(std::size_t count) {
    if (wide_) {
      all_.resize(count);
    } else {
      narrow_.resize(count);
    }
  }

 private:
  void widen() {
    all_.assign(narrow_.begin(), narrow_.end());
    std::vector<std::uint32_t>().swap(narrow_);
    wide_ = true;
  }

  std::vector<std::uint32_t> narrow_;
  std::vector<std::uint64_t> all_;
  bool wide_ = false;
};

}  // namespace trivert
