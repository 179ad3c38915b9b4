// The vertex text functions over arbitrary records, and the second
// formatting pass of the extrusion with a computed Z. The promises checked:
//   - the three texts are the first three runs of non-blanks, in order;
//   - a tidied text of 1 to 9 characters is padded to exactly 10, an empty
//     one stays empty, a longer one is left whole;
//   - no formatted text begins with "-." or " ." and formatting again changes
//     nothing;
//   - the vertex text is X, two blanks, Y, two blanks, Z, nothing more, and
//     the one-pass form gives the same text;
//   - a top vertex keeps X and Y and gets a Z of 10 to 14 characters.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "failures/run_failure.h"
#include "fuzz_check.h"
#include "input/vertex_text.h"
#include "numbers/number_text.h"

namespace {

using trivert::CoordinateTexts;
using trivert::NumberText;

// The first three runs of characters other than the blank.
std::array<std::string, 3> tokens_of(std::string_view record) {
  std::array<std::string, 3> tokens;
  std::size_t at = 0;
  for (std::string& token : tokens) {
    at = std::min(record.find_first_not_of(' ', at), record.size());
    const std::size_t end = std::min(record.find(' ', at), record.size());
    token = record.substr(at, end - at);
    at = end;
  }
  return tokens;
}

std::string tidied(std::string text) {
  if (text.starts_with("-.") || text.starts_with(" .")) text.insert(1, "0");
  return text;
}

void check_formatted(const std::string& before, const std::string& after) {
  const std::string tidy = tidied(before);
  if (tidy.empty() || tidy.size() >= trivert::kCoordinateFieldWidth) {
    FUZZ_CHECK(after == tidy);
  } else {
    FUZZ_CHECK(after.size() == trivert::kCoordinateFieldWidth);
    FUZZ_CHECK(after.starts_with(tidy));
    FUZZ_CHECK(after.find_first_not_of(' ', tidy.size()) == std::string::npos);
  }
  FUZZ_CHECK(!after.starts_with("-.") && !after.starts_with(" ."));
}

void check_composed(const CoordinateTexts& c, const std::string& vertex) {
  FUZZ_CHECK(vertex == c.x + "  " + c.y + "  " + c.z);
}

// The top vertex of the extrusion: Z read, offset added, written back and
// formatted again with X and Y.
void check_top_vertex(CoordinateTexts coordinates, float offset) {
  const CoordinateTexts bottom = coordinates;
  try {
    const float z = NumberText::round_to_single(NumberText::parse_number(coordinates.z));
    coordinates.z =
        std::string(NumberText::format_single(NumberText::add_singles(z, offset)).view());
  } catch (const trivert::RunFailure& failure) {
    FUZZ_CHECK(failure.code() == 6 || failure.code() == 13);
    return;
  }
  const std::string number = coordinates.z;
  trivert::format_coordinates(coordinates);
  FUZZ_CHECK(coordinates.x == bottom.x && coordinates.y == bottom.y);
  check_formatted(number, coordinates.z);
  FUZZ_CHECK(coordinates.z.size() >= 10 && coordinates.z.size() <= 14);
  std::string vertex;
  trivert::compose_vertex_text(coordinates, vertex);
  check_composed(coordinates, vertex);
}

constexpr std::array<float, 6> kOffsets{0.0f, 1.0f, -0.5f, 1e-7f, 3e38f, 12.25f};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const float offset = kOffsets[data[0] % kOffsets.size()];
  const std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);

  CoordinateTexts split;
  trivert::split_vertex_record(record, split);
  const std::array<std::string, 3> expected = tokens_of(record);
  FUZZ_CHECK(split.x == expected[0] && split.y == expected[1] && split.z == expected[2]);

  CoordinateTexts formatted;
  std::string vertex;
  trivert::vertex_text_from_record(record, formatted, vertex);
  check_formatted(split.x, formatted.x);
  check_formatted(split.y, formatted.y);
  check_formatted(split.z, formatted.z);
  check_composed(formatted, vertex);

  // The one-pass form, on the fuzzer's own bytes, which end where the record
  // does: a read past the end is caught.
  std::string one_pass = "the text of an earlier vertex";
  trivert::vertex_text_from_record(
      std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), one_pass);
  FUZZ_CHECK(one_pass == vertex);

  CoordinateTexts again = formatted;
  trivert::format_coordinates(again);
  FUZZ_CHECK(again.x == formatted.x && again.y == formatted.y && again.z == formatted.z);

  check_top_vertex(formatted, offset);
  return 0;
}
