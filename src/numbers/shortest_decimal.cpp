#include "numbers/shortest_decimal.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace trivert {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Passes over the digits from `at`; false when there is none.
bool take_digits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && is_digit(text[at])) ++at;
  return at > start;
}

void take_sign(std::string_view text, std::size_t& at) {
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
}

}  // namespace

bool is_common_decimal(std::string_view text) {
  std::size_t at = 0;
  take_sign(text, at);
  if (!take_digits(text, at)) return false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!take_digits(text, at)) return false;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    take_sign(text, at);
    if (!take_digits(text, at)) return false;
  }
  return at == text.size();
}

std::string shortest_decimal(double value) {
  std::array<char, 32> text{};
  const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value);
  return {text.data(), written.ptr};
}

}  // namespace trivert
