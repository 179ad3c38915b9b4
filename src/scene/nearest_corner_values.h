#pragma once

#include <array>
#include <string_view>

#include "numbers/nearest_single.h"
#include "scene/corner_values.h"

namespace trivert {

// The corner values STL writes: each coordinate of a vertex text as the
// single nearest to it (nearest_singles). Raises what that raises.
class NearestCornerValues : public CornerValues {
 public:
  std::array<float, 3> values_of(std::string_view vertex_text) override {
    return nearest_singles(vertex_text);
  }
};

}  // namespace trivert
