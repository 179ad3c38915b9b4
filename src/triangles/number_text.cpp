#include "triangles/number_text.h"

#include <bit>

#include "failures/run_failure.h"
#include "triangles/extended.h"
#include "triangles/number_format.h"
#include "triangles/number_scan.h"
#include "triangles/triangles_places.h"

namespace trivert {
namespace {

// The largest single plus half a unit in its last place, (2^24 - 1/2) × 2^104.
constexpr Extended kSingleBound = {0xFFFFFF8000000000u, 127};

float single_from(Extended x, TrianglesPlace place) {
  if (compare_magnitude(x, kSingleBound) >= 0)
    raise_failure(code::kOverflow, Area::kTriangles, place);
  return std::bit_cast<float>(round_to_single_bits(x));
}

}  // namespace

ScanResult NumberText::scan_number(std::string_view text, Wanted wanted) {
  ScanResult result = scan_real64(text);
  if (wanted == Wanted::kSingle) {
    result.value =
        single_from(Extended::from_real64(result.value), TrianglesPlace::kScanSingleOverflow);
  }
  return result;
}

double NumberText::parse_number(std::string_view text) {
  return scan_number(text, Wanted::kReal64).value;
}

float NumberText::round_to_single(double value) {
  return single_from(Extended::from_real64(value), TrianglesPlace::kRoundOverflow);
}

float NumberText::add_singles(float a, float b) {
  return single_from(add(Extended::from_single(a), Extended::from_single(b)),
                     TrianglesPlace::kSumOverflow);
}

SingleText NumberText::format_single(float value) { return format_single_text(value); }

}  // namespace trivert
