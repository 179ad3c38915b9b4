#include "triangles/top_corner.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "numbers/number_scan.h"
#include "numbers/number_text.h"

namespace trivert {
namespace {

// Number notation puts a blank where a plus sign would stand, and the
// padding blanks behind.
std::string_view without_blanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') + 1 - start);
}

// Seven digits, as much as single precision keeps: "0.02", "1.234568e+08".
template <class Number>
std::string seven_digits(Number value) {
  std::array<char, 32> text{};
  const std::to_chars_result written =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 7);
  return {text.data(), written.ptr};
}

}  // namespace

void TopZ::compute(const std::string& z, double value) {
  float sum = NumberText::round_to_single(value);
  sum = NumberText::add_singles(sum, offset_);
  // Formatted alone: X and Y stay empty, and an empty text stays empty.
  top_.z.assign(NumberText::format_single(sum).view());
  format_coordinates(top_);
  bottom_ = z;
  known_ = true;
  if (heights_ != nullptr) judge_height(z, value, sum);
}

// The top text holds `sum` to seven digits, so it lies within a millionth of
// |sum| of it: nearly every height is judged good by the sum alone, and
// only the others read the text.
void TopZ::judge_height(const std::string& z, double value, float sum) const {
  const double offset = offset_;
  const double slack = 1e-6 * std::abs(double{sum});
  const double allowed = 0.01 * std::abs(offset);
  if (offset == 0 || std::abs(double{sum} - value - offset) + slack <= allowed) return;
  const std::string_view top = without_blanks(top_.z);
  const double height = read_whole_number(top) - value;
  const bool no_height = solid_ && !(height * offset > 0);
  if (!no_height && std::abs(height - offset) <= allowed) return;
  // Built by appending: "a" + std::string draws a false overlap warning
  // from MinGW's GCC 12.
  std::string texts(without_blanks(z));
  texts.append(" ").append(top);
  if (!no_height) {
    texts.append(" ").append(seven_digits(height)).append(" ").append(seven_digits(offset_));
  }
  heights_->warn({no_height ? WarningKind::kNoHeight : WarningKind::kHeightDrift,
                  reader_->record_place(), std::move(texts)});
}

void make_top_text(TopZ& top_z, CoordinateTexts& coordinates, std::string& top,
                   std::optional<double> z) {
  // X and Y are formatted already and the top Z comes formatted, so the
  // second formatting pass would change nothing.
  top_z.replace(coordinates.z, z);
  compose_vertex_text(coordinates, top);
}

}  // namespace trivert
