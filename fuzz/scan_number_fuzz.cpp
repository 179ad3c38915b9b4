// The number scanner over arbitrary text, with both wanted formats, and the
// number text of every single it delivers. The promises checked:
//   - the end position never passes the text, nor the window of 255
//     characters the scan may read after its leading blanks;
//   - the only failures are 6 "Overflow" and 13 "Type mismatch";
//   - a delivered value is finite; with a single wanted it is exactly a
//     single, and it is the 64-bit result rounded by round_to_single, which
//     overflows exactly when the single scan does;
//   - parse_number is the 64-bit scan without its end position;
//   - format_single gives 2 to 13 characters, "-" first exactly for a value
//     below zero and a blank otherwise, and reads back close to the value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "failures/run_failure.h"
#include "fuzz_check.h"
#include "numbers/number_text.h"

namespace {

using trivert::NumberText;
using trivert::RunFailure;
using trivert::ScanResult;
using trivert::Wanted;

struct Outcome {
  std::optional<ScanResult> result;
  int code = 0;
};

Outcome scan(std::string_view text, Wanted wanted) {
  Outcome outcome;
  try {
    outcome.result = NumberText::scan_number(text, wanted);
  } catch (const RunFailure& failure) {
    outcome.code = failure.code();
    FUZZ_CHECK(outcome.code == 6 || outcome.code == 13);
  }
  return outcome;
}

void check_end(std::string_view text, const ScanResult& result) {
  FUZZ_CHECK(result.end <= text.size());
  const std::size_t start = std::min(text.find_first_not_of(" \t\n"), text.size());
  // The window of 255 characters, which a radix number counts after its
  // "&H" or "&O".
  FUZZ_CHECK(result.end <= start + 2 + 255);
  FUZZ_CHECK(std::isfinite(result.value));
}

void check_number_text(float value) {
  const trivert::SingleText text = NumberText::format_single(value);
  const std::string_view shown = text.view();
  FUZZ_CHECK(shown.size() >= 2 && shown.size() <= 13);
  FUZZ_CHECK(shown.front() == (value < 0 ? '-' : ' '));
  FUZZ_CHECK(shown.find_first_of(" ", 1) == std::string_view::npos);
  const double back = NumberText::parse_number(shown);
  // Seven significant digits: half a unit in the seventh digit at most, and
  // for subnormals the spacing of the smallest single.
  const double error = std::fabs(back - static_cast<double>(value));
  FUZZ_CHECK(error <= 5.1e-7 * std::fabs(static_cast<double>(value)) + 1e-45);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Outcome real = scan(text, Wanted::kReal64);
  const Outcome single = scan(text, Wanted::kSingle);

  if (real.result) {
    check_end(text, *real.result);
    FUZZ_CHECK(NumberText::parse_number(text) == real.result->value);
    std::optional<float> rounded;
    try {
      rounded = NumberText::round_to_single(real.result->value);
    } catch (const RunFailure& failure) {
      FUZZ_CHECK(failure.code() == 6);
    }
    FUZZ_CHECK(rounded.has_value() == single.result.has_value());
    if (rounded) {
      FUZZ_CHECK(single.result->end == real.result->end);
      FUZZ_CHECK(std::signbit(*rounded) == std::signbit(single.result->value));
      FUZZ_CHECK(static_cast<double>(*rounded) == single.result->value);
    }
  } else {
    // Type mismatch comes before overflow, and both come before the format.
    FUZZ_CHECK(!single.result);
    FUZZ_CHECK(single.code == real.code);
  }

  if (single.result) {
    check_end(text, *single.result);
    const float value = static_cast<float>(single.result->value);
    FUZZ_CHECK(static_cast<double>(value) == single.result->value);
    check_number_text(value);
  }
  return 0;
}
