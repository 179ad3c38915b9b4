#pragma once

#include <optional>
#include <string>

#include "failures/warnings.h"
#include "input/record_source.h"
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
//
// Single precision keeps about seven digits, so far from Z = 0 the top Z's
// height above its bottom, as the texts read, is no longer the offset:
// watched (the command line), each new top Z is judged by it.
class TopZ {
 public:
  explicit TopZ(float offset) : offset_(offset) {}

  // From now on, says at the reader's record when a new top Z's height, the
  // top text's value less the bottom's, strays from the offset by more than
  // 1 % (kHeightDrift); with `solid`, when it does not lie beyond the bottom
  // in the offset's direction at all (kNoHeight, an error, in its place). An
  // offset of 0 asks for no height and is not judged. Both are borrowed.
  void watch_heights(WarningSink& sink, const RecordSource& reader, bool solid) {
    heights_ = &sink;
    reader_ = &reader;
    solid_ = solid;
  }

  // Replaces the formatted bottom Z by the formatted top Z. `value`: what
  // the scanner reads from the bottom Z when that is known already (the
  // command line's checks read it), so that it is not read again.
  void replace(std::string& z, std::optional<double> value = std::nullopt) {
    if (!known_ || z != bottom_) compute(z, value ? *value : NumberText::parse_number(z));
    z.assign(top_.z);
  }

 private:
  void compute(const std::string& z, double value);
  void judge_height(const std::string& z, double value, float sum) const;

  float offset_;
  WarningSink* heights_ = nullptr;
  const RecordSource* reader_ = nullptr;
  bool solid_ = false;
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
