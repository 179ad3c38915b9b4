#pragma once

#include <cmath>
#include <limits>

namespace trivert {

// Multiplies by 2^exponent giving what std::ldexp gives, by one
// multiplication when 2^exponent is itself a normal double: the product is
// then x times 2^exponent correctly rounded, as ldexp's is (subnormal and
// infinite results included). Other powers are left to ldexp. Raises
// nothing.
class PowerOfTwo {
 public:
  explicit PowerOfTwo(int exponent)
      : exponent_(exponent),
        factor_(std::ldexp(1.0, exponent)),
        normal_(exponent >= std::numeric_limits<double>::min_exponent - 1 &&
                exponent <= std::numeric_limits<double>::max_exponent - 1) {}

  double operator()(double x) const { return normal_ ? x * factor_ : std::ldexp(x, exponent_); }
  // Whether 2^exponent is a normal double, and the product by factor() is
  // then the whole of the multiplication.
  bool normal() const { return normal_; }
  double factor() const { return factor_; }

 private:
  int exponent_;
  double factor_;
  bool normal_;
};

}  // namespace trivert
