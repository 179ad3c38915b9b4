#pragma once

#include <string>
#include <string_view>

namespace trivert {

// The hidden name of the new file that replaces `target` whole,
// ".NAME.trivert-new" in the same folder: NAME is what follows the last of
// the `separators`. For narrow and wide names alike.
template <typename Char>
std::basic_string<Char> replacement_name(const std::basic_string<Char>& target,
                                         std::basic_string_view<Char> separators) {
  const auto widened = [](std::string_view text) {
    return std::basic_string<Char>(text.begin(), text.end());
  };
  const std::size_t last = target.find_last_of(separators);
  const std::size_t name = last == std::basic_string<Char>::npos ? 0 : last + 1;
  return target.substr(0, name) + widened(".") + target.substr(name) + widened(".trivert-new");
}

}  // namespace trivert
