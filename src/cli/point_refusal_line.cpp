#include "cli/point_refusal_line.h"

#include <algorithm>

#include "failures/shown_text.h"
#include "input/record_text.h"

namespace trivert {
namespace {

constexpr std::string_view kPoint =
    "a point is two or three numbers separated by blanks, tabs, commas or semicolons";

// "6,25" as it is meant: "6.25".
std::string with_point(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

std::string refusal_words(const PointRefusal& refusal) {
  const std::string text = quoted_text(refusal.text);
  switch (refusal.fault) {
    case PointFault::kNotANumber:
      return text + " is not a number: " + std::string(kPoint);
    case PointFault::kOneNumber:
      return "only one number, " + text + ": " + std::string(kPoint);
    case PointFault::kFourthNumber:
      return "a fourth number, " + text + ": " + std::string(kPoint);
    case PointFault::kDecimalComma:
      return "a decimal comma in " + text + ": write decimals with a point, as " +
             quoted_text(with_point(refusal.text));
    case PointFault::kEmptyField:
      return "an empty field, no number between two separators: " + std::string(kPoint);
    case PointFault::kLineTooLong:
      static_assert(kRawTextLimit == 32766, "the message names the limit");
      return "a line longer than 32,766 bytes";
    case PointFault::kNone:
      break;
  }
  return "not a point: " + std::string(kPoint);
}

}  // namespace

std::string point_refusal_line(const PointRefusal& refusal, const ConversionRequest& request) {
  return "trivert: " + shown_text(request.input) + ":" + std::to_string(refusal.line) + ":" +
         std::to_string(refusal.column) + ": " + refusal_words(refusal) + "\n";
}

}  // namespace trivert
