#pragma once

#include <cstdint>
#include <vector>

namespace trivert {

// A signed integer of any size, its magnitude in 64-bit limbs: for the rare
// exact computations whose values outgrow the turn's fixed width, such as
// the point where two edges cross. Simple rather than fast; every result is
// exact. Raises only std::bad_alloc.
class LongInteger {
 public:
  LongInteger() = default;
  explicit LongInteger(std::int64_t value);

  // -1, 0 or +1.
  int sign() const;

  // Times 2^places and times 5^power (neither negative).
  LongInteger& shift_left(int places);
  LongInteger& times_power_of_five(int power);

  LongInteger operator-() const;
  friend LongInteger operator+(const LongInteger& a, const LongInteger& b);
  friend LongInteger operator-(const LongInteger& a, const LongInteger& b);
  friend LongInteger operator*(const LongInteger& a, const LongInteger& b);
  // -1, 0 or +1 as a is less than, equal to or greater than b.
  friend int compare(const LongInteger& a, const LongInteger& b);

 private:
  void trim();
  void multiply_limb(std::uint64_t factor);

  std::vector<std::uint64_t> limbs_;  // lowest first; the top one nonzero
  bool negative_ = false;
};

}  // namespace trivert
