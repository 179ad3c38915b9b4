#pragma once

#include <optional>
#include <string>

#include "input/vertex_text.h"
#include "numbers/number_text.h"

namespace trivert {

// The top Z rule of an extrusion: a top corner keeps its bottom's X and Y
// texts, and its Z is the bottom Z read as a single, plus the offset (in
// this order), in number notation, tidied and padded like any coordinate.
// The walls and the solid both make their top corners here, so that their
// corners meet on identical texts.
//
// The top Z text is a pure function of the bottom Z text, and an outline
// mostly lies in one plane: the last pair is kept so that the number
// conversions run once per new Z rather than once per vertex. Raises 6
// "Overflow" or 13 "Type mismatch" from the number conversions of a Z text
// (or of the sum).
class TopZ {
 public:
  explicit TopZ(float offset) : offset_(offset) {}

  // Replaces the formatted bottom Z by the formatted top Z. `value`: what
  // the scanner reads from the bottom Z when that is known already (the
  // command line's checks read it), so that it is not read again.
  void replace(std::string& z, std::optional<double> value = std::nullopt) {
    if (!known_ || z != bottom_) compute(z, value ? *value : NumberText::parse_number(z));
    z.assign(top_.z);
  }

 private:
  void compute(const std::string& z, double value);

  float offset_;
  bool known_ = false;
  std::string bottom_;
  CoordinateTexts top_;
};

// The top corner's text of the bottom corner whose formatted coordinate texts
// are `coordinates` (as vertex_text_from_record leaves them); their Z becomes
// the top Z on the way. Raises what TopZ raises.
// `z`: the bottom Z's value, when known (TopZ::replace).
void make_top_text(TopZ& top_z, CoordinateTexts& coordinates, std::string& top,
                   std::optional<double> z = std::nullopt);

}  // namespace trivert
