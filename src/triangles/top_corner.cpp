#include "triangles/top_corner.h"

#include "numbers/number_text.h"

namespace trivert {

void TopZ::compute(const std::string& z, double value) {
  float sum = NumberText::round_to_single(value);
  sum = NumberText::add_singles(sum, offset_);
  // Formatted alone: X and Y stay empty, and an empty text stays empty.
  top_.z.assign(NumberText::format_single(sum).view());
  format_coordinates(top_);
  bottom_ = z;
  known_ = true;
}

void make_top_text(TopZ& top_z, CoordinateTexts& coordinates, std::string& top,
                   std::optional<double> z) {
  // X and Y are formatted already and the top Z comes formatted, so the
  // second formatting pass would change nothing.
  top_z.replace(coordinates.z, z);
  compose_vertex_text(coordinates, top);
}

}  // namespace trivert
