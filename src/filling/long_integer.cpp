#include "filling/long_integer.h"

#include <cstddef>

namespace trivert {
namespace {

__extension__ using Limb2 = unsigned __int128;
using Limbs = std::vector<std::uint64_t>;

int compare_magnitudes(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Limbs add_magnitudes(const Limbs& a, const Limbs& b) {
  const Limbs& longer = a.size() >= b.size() ? a : b;
  const Limbs& shorter = a.size() >= b.size() ? b : a;
  Limbs sum(longer.size() + 1, 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < longer.size(); ++i) {
    const Limb2 total = Limb2{longer[i]} + (i < shorter.size() ? shorter[i] : 0) + carry;
    sum[i] = static_cast<std::uint64_t>(total);
    carry = static_cast<std::uint64_t>(total >> 64);
  }
  sum.back() = carry;
  return sum;
}

// |a| - |b| for |a| >= |b|.
Limbs subtract_magnitudes(const Limbs& a, const Limbs& b) {
  Limbs difference(a.size(), 0);
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint64_t taken = i < b.size() ? b[i] : 0;
    const std::uint64_t low = a[i] - taken;
    const auto next_borrow = static_cast<std::uint64_t>(a[i] < taken || low < borrow);
    difference[i] = low - borrow;
    borrow = next_borrow;
  }
  return difference;
}

}  // namespace

LongInteger::LongInteger(std::int64_t value) : negative_(value < 0) {
  if (value != 0) {
    limbs_.push_back(value < 0 ? 0 - static_cast<std::uint64_t>(value)
                               : static_cast<std::uint64_t>(value));
  }
}

int LongInteger::sign() const {
  if (limbs_.empty()) return 0;
  return negative_ ? -1 : 1;
}

void LongInteger::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  if (limbs_.empty()) negative_ = false;
}

void LongInteger::multiply_limb(std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (std::uint64_t& limb : limbs_) {
    const Limb2 total = Limb2{limb} * factor + carry;
    limb = static_cast<std::uint64_t>(total);
    carry = static_cast<std::uint64_t>(total >> 64);
  }
  if (carry != 0) limbs_.push_back(carry);
}

LongInteger& LongInteger::shift_left(int places) {
  if (limbs_.empty() || places <= 0) return *this;
  const auto whole = static_cast<std::size_t>(places / 64);
  const int part = places % 64;
  if (part != 0) {
    limbs_.push_back(0);
    for (std::size_t i = limbs_.size() - 1; i > 0; --i) {
      limbs_[i] = (limbs_[i] << part) | (limbs_[i - 1] >> (64 - part));
    }
    limbs_[0] <<= part;
  }
  limbs_.insert(limbs_.begin(), whole, 0);
  trim();
  return *this;
}

LongInteger& LongInteger::times_power_of_five(int power) {
  constexpr std::uint64_t kFivePower = 7450580596923828125ULL;  // 5^27
  for (; power >= 27; power -= 27) multiply_limb(kFivePower);
  std::uint64_t rest = 1;
  for (; power > 0; --power) rest *= 5;
  multiply_limb(rest);
  return *this;
}

LongInteger LongInteger::operator-() const {
  LongInteger negated = *this;
  negated.negative_ = !negative_ && !limbs_.empty();
  return negated;
}

LongInteger operator+(const LongInteger& a, const LongInteger& b) {
  LongInteger sum;
  if (a.negative_ == b.negative_) {
    sum.limbs_ = add_magnitudes(a.limbs_, b.limbs_);
    sum.negative_ = a.negative_;
  } else if (compare_magnitudes(a.limbs_, b.limbs_) >= 0) {
    sum.limbs_ = subtract_magnitudes(a.limbs_, b.limbs_);
    sum.negative_ = a.negative_;
  } else {
    sum.limbs_ = subtract_magnitudes(b.limbs_, a.limbs_);
    sum.negative_ = b.negative_;
  }
  sum.trim();
  return sum;
}

LongInteger operator-(const LongInteger& a, const LongInteger& b) { return a + -b; }

LongInteger operator*(const LongInteger& a, const LongInteger& b) {
  LongInteger product;
  if (a.limbs_.empty() || b.limbs_.empty()) return product;
  product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
      const Limb2 total = Limb2{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
      product.limbs_[i + j] = static_cast<std::uint64_t>(total);
      carry = static_cast<std::uint64_t>(total >> 64);
    }
    product.limbs_[i + b.limbs_.size()] = carry;
  }
  product.negative_ = a.negative_ != b.negative_;
  product.trim();
  return product;
}

int compare(const LongInteger& a, const LongInteger& b) {
  if (a.sign() != b.sign()) return a.sign() < b.sign() ? -1 : 1;
  const int magnitudes = compare_magnitudes(a.limbs_, b.limbs_);
  return a.negative_ ? -magnitudes : magnitudes;
}

}  // namespace trivert
