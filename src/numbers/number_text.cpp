#include "numbers/number_text.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "failures/run_failure.h"
#include "numbers/extended.h"
#include "numbers/number_format.h"
#include "numbers/number_scan.h"
#include "numbers/numbers_places.h"

namespace trivert {
namespace {

// The pattern of 2^128, the first magnitude past the largest single.
constexpr std::uint64_t kSingleInfinity = 0x7F800000;

// Overflow is a magnitude of at least the largest single plus half a unit in
// its last place, (2^24 - 1/2) × 2^104: exactly the magnitudes that round to
// 2^128 or more, since that tie goes to the even 2^128. So the rounded
// pattern, formed wide enough for any exponent, tells.
float single_from(Extended x, NumbersPlace place) {
  const std::uint64_t magnitude = round_magnitude(x, 24, -126, 127);
  if (magnitude >= kSingleInfinity) raise_failure(code::kOverflow, Area::kNumbers, place);
  const std::uint32_t sign = x.negative ? 1u << 31 : 0;
  return std::bit_cast<float>(sign | static_cast<std::uint32_t>(magnitude));
}

// A normal single as a signed 24-bit significand and its biased exponent
// field: the value is significand × 2^(field − 150).
struct NormalSingle {
  std::int64_t significand;
  int field;
};

bool is_normal(float value, NormalSingle& normal) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  normal.field = static_cast<int>((bits >> 23) & 0xFF);
  const auto magnitude = static_cast<std::int64_t>((bits & 0x7FFFFF) | 0x800000);
  normal.significand = (bits >> 31) != 0 ? -magnitude : magnitude;
  return normal.field != 0 && normal.field != 0xFF;
}

// The sum of two normal singles whose exponents lie at most 38 apart, formed
// exactly in a signed 64-bit integer: their significands then span at most
// 62 bits. Such a sum is exact in extended, so it is the very value that the
// rounded extended sum would be. Gives false for every other pair.
bool exact_single_sum(float a, float b, Extended& sum) {
  NormalSingle x{};
  NormalSingle y{};
  if (!is_normal(a, x) || !is_normal(b, y)) return false;
  if (x.field < y.field) std::swap(x, y);
  const int distance = x.field - y.field;
  if (distance > 38) return false;
  // Shifting a negative significand left is well defined since C++20.
  const std::int64_t total = (x.significand << distance) + y.significand;
  if (total == 0) return sum = {}, true;
  sum = Extended::from_integer(static_cast<std::uint64_t>(total < 0 ? -total : total));
  sum.exponent += y.field - 150;
  sum.negative = total < 0;
  return true;
}

}  // namespace

ScanResult NumberText::scan_number(std::string_view text, Wanted wanted) {
  ScanResult result = scan_real64(text);
  if (wanted == Wanted::kSingle) {
    result.value =
        single_from(Extended::from_real64(result.value), NumbersPlace::kScanSingleOverflow);
  }
  return result;
}

double NumberText::parse_number(std::string_view text) {
  return scan_number(text, Wanted::kReal64).value;
}

float NumberText::round_to_single(double value) {
  return single_from(Extended::from_real64(value), NumbersPlace::kRoundOverflow);
}

float NumberText::add_singles(float a, float b) {
  Extended sum;
  if (!exact_single_sum(a, b, sum)) sum = add_singles_widened(a, b);
  return single_from(sum, NumbersPlace::kSumOverflow);
}

SingleText NumberText::format_single(float value) { return format_single_text(value); }

}  // namespace trivert
