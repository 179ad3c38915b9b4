#include "triangles/held_outline.h"

#include <array>
#include <string>

#include "filling/exact_predicates.h"
#include "numbers/number_scan.h"
#include "numbers/plain_decimal.h"
#include "numbers/shortest_decimal.h"

namespace trivert {

namespace {

// A coordinate as written: a plain decimal by its digits and power of ten,
// anything else by its value; `exact` tells whether that is the value.
WrittenValue written_value(std::string_view text, double value, bool& exact) {
  plain_decimal::Digits read;
  constexpr int kMostPlaces = 330;  // past the smallest double
  if (!read_plain_digits(text, read) || read.after_point > kMostPlaces) {
    exact = true;
    return written_double(value);
  }
  // Digits over a power of ten with no more fives than the digits hold
  // are a double exactly, which the scanner gives.
  std::uint64_t digits = read.digits;
  int places = read.after_point;
  while (places > 0 && digits % 5 == 0 && digits != 0) {
    digits /= 5;
    --places;
  }
  exact = digits == 0 || (places == 0 && digits < (std::uint64_t{1} << 53));
  const auto significand = static_cast<std::int64_t>(read.digits);
  const auto power = static_cast<std::int16_t>(-read.after_point);
  return {read.negative ? -significand : significand, power, power};
}

// The shortest text the scanner reads back as `value`, with an exponent
// written without its plus sign, as vertex lists write it.
std::string shortest_text(double value) {
  std::string text = shortest_scanned_decimal(value);
  const std::size_t plus = text.find("e+");
  if (plus != std::string::npos) text.erase(plus + 1, 1);
  return text;
}

}  // namespace

void read_held_vertex(std::string_view record, HeldVertex& vertex) {
  // The values come from the texts as they stand, before padding.
  CoordinateTexts& coordinates = vertex.coordinates;
  split_vertex_record(record, coordinates);
  vertex.x = read_whole_number(coordinates.x);
  vertex.y = read_whole_number(coordinates.y);
  vertex.z = read_whole_number(coordinates.z);
  bool exact_x = true, exact_y = true, exact_z = true;
  vertex.written = {written_value(coordinates.x, vertex.x, exact_x),
                    written_value(coordinates.y, vertex.y, exact_y),
                    written_value(coordinates.z, vertex.z, exact_z)};
  vertex.inexact = !exact_x || !exact_y || !exact_z;
  vertex_text_from_record(record, coordinates, vertex.text);
}

void add_held_vertex(const HeldVertex& vertex, std::uint64_t record, RingCollector& rings) {
  if (vertex.inexact) {
    rings.add(vertex.x, vertex.y, vertex.z, record, vertex.written);
  } else {
    rings.add(vertex.x, vertex.y, vertex.z, record);
  }
}

void read_made_vertex(const std::array<double, 3>& position, HeldVertex& vertex) {
  const std::string record = shortest_text(position[0]) + " " + shortest_text(position[1]) + " " +
                             shortest_text(position[2]);
  read_held_vertex(record, vertex);
}

void hold_until_end(RecordSource& reader, bool first_may_be_empty,
                    const std::function<void(std::string_view record)>& hold) {
  bool skip_empty = !first_may_be_empty;
  while (const std::string* record = next_vertex_record(reader, skip_empty)) {
    hold(*record);
    skip_empty = true;
  }
}

void warn_of_crossing(const RegionFill& fill, WarningSink& warnings) {
  if (!fill.crossing) return;
  const RingCrossing& crossing = *fill.crossing;
  const auto lines = [](const std::array<std::uint64_t, 2>& edge) {
    return std::to_string(edge[0]) + "-" + std::to_string(edge[1]);
  };
  warnings.warn(
      {WarningKind::kRingsCross,
       {crossing.first[0], 1},
       lines(crossing.first) + " " + lines(crossing.second) + (fill.unsplit ? " unsplit" : "")});
}

}  // namespace trivert
