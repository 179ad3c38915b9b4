#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace trivert {

// A short name for a row of a parameterised test, made from the row's own
// text so that the test log says which row it is without quoting it whole:
// the row's number, then its letters and digits (every other run of bytes
// one '_'), at most 20 of them. Tests only.
inline std::string case_label(std::size_t index, std::string_view text) {
  constexpr std::size_t kLongest = 20;
  std::string label = std::to_string(index);
  bool gap = true;
  for (char c : text) {
    if (label.size() >= kLongest) break;
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      if (gap) label += '_';
      label += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return label;
}

// A name generator for INSTANTIATE_TEST_SUITE_P that labels each row by one
// of its text fields.
template <typename Case, typename Text>
auto label_by(Text Case::*field) {
  return [field](const testing::TestParamInfo<Case>& info) {
    return case_label(info.index, std::string_view(info.param.*field));
  };
}

}  // namespace trivert
