#pragma once

#include <array>
#include <string_view>

namespace trivert {

// What a format of binary numbers (STL) needs of the number text: the three
// coordinates of a vertex text as the singles nearest to them
// (NearestCornerValues), or values a test chooses. Raises RunFailure for a
// coordinate that has no single (too large, or badly marked).
class CornerValues {
 public:
  virtual ~CornerValues() = default;
  virtual std::array<float, 3> values_of(std::string_view vertex_text) = 0;
};

}  // namespace trivert
