#include "input/line_end_rule.h"

#include <cstring>

namespace trivert {

std::size_t LineEndRule::copy_with_carriage_returns(const unsigned char* bytes, std::size_t count,
                                                    unsigned char* into) {
  std::size_t written = 0;
  std::size_t at = 0;
  while (at < count && !keeps_every_byte()) {
    // A run up to the next line feed holds nothing that needs a change. Of
    // its bytes only a carriage return (the first can decide the style) and
    // the last (what the line feed follows) can change the rule's answers, so
    // only those are shown to it.
    const auto* found =
        static_cast<const unsigned char*>(std::memchr(bytes + at, '\n', count - at));
    const std::size_t end = found == nullptr ? count : static_cast<std::size_t>(found - bytes);
    if (end > at) {
      if (std::memchr(bytes + at, '\r', end - at) != nullptr) ends_line_alone('\r');
      ends_line_alone(bytes[end - 1]);
      std::memcpy(into + written, bytes + at, end - at);
      written += end - at;
    }
    if (end == count) return written;
    if (ends_line_alone('\n')) into[written++] = '\r';
    into[written++] = '\n';
    at = end + 1;
  }
  std::memcpy(into + written, bytes + at, count - at);
  return written + count - at;
}

}  // namespace trivert
