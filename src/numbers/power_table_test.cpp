#include "numbers/power_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace trivert {
namespace {

// Just enough of an unsigned big integer to hold 10^320 × 2^1064 exactly.
class BigInteger {
 public:
  explicit BigInteger(std::uint64_t value) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
  }

  static BigInteger power_of_ten(int n) {
    BigInteger result(1);
    for (int i = 0; i < n; ++i) result.multiply(10);
    return result;
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      carry += std::uint64_t{limb} * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  BigInteger shifted_left(int bits) const {
    BigInteger result(*this);
    for (int i = 0; i < bits; ++i) result.multiply(2);
    return result;
  }

  // |a - b|
  static BigInteger distance(const BigInteger& a, const BigInteger& b) {
    const bool a_larger = !(a < b);
    const BigInteger& high = a_larger ? a : b;
    const BigInteger& low = a_larger ? b : a;
    BigInteger result(high);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < result.limbs_.size(); ++i) {
      std::int64_t limb = std::int64_t{result.limbs_[i]} - borrow -
                          (i < low.limbs_.size() ? std::int64_t{low.limbs_[i]} : 0);
      borrow = limb < 0;
      result.limbs_[i] = static_cast<std::uint32_t>(limb + (borrow << 32));
    }
    result.trim();
    return result;
  }

  bool is_zero() const { return limbs_.empty(); }

  friend bool operator<(const BigInteger& a, const BigInteger& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i];
    }
    return false;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// An entry approximates 10^n as significand × 2^scale. Written over a common
// denominator, the entry is nearest when twice its distance from the exact
// power is less than one unit of its last place.
struct Comparison {
  BigInteger exact;
  BigInteger entry;
  BigInteger unit;
};

Comparison compare_positive(const Extended& entry, int n) {
  const int scale = entry.exponent - 63;
  const BigInteger power = BigInteger::power_of_ten(n);
  if (scale >= 0) {
    return {power, BigInteger(entry.significand).shifted_left(scale),
            BigInteger(1).shifted_left(scale)};
  }
  return {power.shifted_left(-scale), BigInteger(entry.significand), BigInteger(1)};
}

// 10^-n against significand × 2^scale, all multiplied by 10^n × 2^-scale.
Comparison compare_negative(const Extended& entry, int n) {
  const int scale = entry.exponent - 63;
  BigInteger product(entry.significand);
  for (int i = 0; i < n; ++i) product.multiply(10);
  return {BigInteger(1).shifted_left(-scale), product, BigInteger::power_of_ten(n)};
}

void expect_nearest(const Comparison& c, bool exact, int n) {
  BigInteger twice = BigInteger::distance(c.exact, c.entry);
  twice.multiply(2);
  EXPECT_TRUE(twice < c.unit) << "10^" << n;
  if (exact) {
    EXPECT_TRUE(twice.is_zero()) << "10^" << n;
  }
}

TEST(PowerTable, EveryEntryIsTheNearestExtendedValue) {
  for (int i = 0; i < kPowerTableSize; ++i) {
    const int n = kPowerExponents[i];
    for (const Extended* entry : {&positive_powers()[i], &negative_powers()[i]}) {
      EXPECT_EQ(entry->significand >> 63, 1u) << "10^" << n;
      EXPECT_FALSE(entry->negative);
    }
    expect_nearest(compare_positive(positive_powers()[i], n), n <= 24, n);
    expect_nearest(compare_negative(negative_powers()[i], n), false, -n);
  }
}

TEST(PowerTable, ScalesThroughOneEntryPerOctalDigit) {
  const Extended one = Extended::from_integer(1);
  // 10^73 is 10^1 × 10^8 × 10^64 (octal 111): three roundings, in that order.
  const Extended expected =
      multiply(multiply(positive_powers()[0], positive_powers()[7]), positive_powers()[14]);
  const Extended scaled = scale_by_power_of_ten(one, 73);
  EXPECT_EQ(scaled.significand, expected.significand);
  EXPECT_EQ(scaled.exponent, expected.exponent);
  const Extended tiny = scale_by_power_of_ten(one, -346);  // octal 532
  const Extended tiny_expected =
      multiply(multiply(negative_powers()[1], negative_powers()[7 + 2]), negative_powers()[14 + 4]);
  EXPECT_EQ(tiny.significand, tiny_expected.significand);
  EXPECT_EQ(tiny.exponent, tiny_expected.exponent);
  const Extended same = scale_by_power_of_ten(Extended::from_integer(12345), 0);
  EXPECT_EQ(same.significand, Extended::from_integer(12345).significand);
  EXPECT_EQ(scale_by_power_of_ten(one, 24).significand, positive_powers()[9].significand);
}

}  // namespace
}  // namespace trivert
