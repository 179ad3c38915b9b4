#include "triangles/held_outline.h"

#include <array>
#include <string>

#include "filling/exact_predicates.h"
#include "numbers/number_scan.h"
#include "numbers/plain_decimal.h"
#include "numbers/shortest_decimal.h"

namespace trivert {

namespace {

// 5^k for k up to the largest power of five below 2^63.
constexpr std::array<std::uint64_t, 28> kFivePowers = [] {
  std::array<std::uint64_t, 28> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 5;
  return powers;
}();

// A plain decimal as written, by its digits and power of ten; `exact` tells
// whether that is a double's value (digits over 2^p * 5^p with the fives
// dividing them and what is left within 53 bits), which the scanner gives.
WrittenValue written_decimal(const plain_decimal::Digits& read, bool& exact) {
  const auto places = static_cast<std::size_t>(read.after_point);
  exact =
      read.digits == 0 || (places < kFivePowers.size() && read.digits % kFivePowers[places] == 0 &&
                           read.digits / kFivePowers[places] < (std::uint64_t{1} << 53));
  const auto significand = static_cast<std::int64_t>(read.digits);
  const auto power = static_cast<std::int16_t>(-read.after_point);
  return {read.negative ? -significand : significand, power, power};
}

// A coordinate's value as the scanner reads it, and as written: a plain
// decimal by its digits and power of ten, anything else by its value.
double read_coordinate(const RecordToken& token, WrittenValue& written, bool& exact) {
  constexpr int kMostPlaces = 330;  // past the smallest double
  double value = 0;
  plain_decimal::Digits read;
  if (read_plain_decimal(token.text, token.head, value, read)) {
    if (read.after_point <= kMostPlaces) {
      written = written_decimal(read, exact);
      return value;
    }
  } else {
    value = read_whole_number(token.text);
  }
  exact = true;
  written = written_double(value);
  return value;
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

void read_held_values(const VertexRecordTexts& texts, HeldVertex& vertex) {
  bool exact_x = true, exact_y = true, exact_z = true;
  vertex.x = read_coordinate(texts.tokens[0], vertex.written[0], exact_x);
  vertex.y = read_coordinate(texts.tokens[1], vertex.written[1], exact_y);
  vertex.z = read_coordinate(texts.tokens[2], vertex.written[2], exact_z);
  vertex.inexact = !exact_x || !exact_y || !exact_z;
}

void read_held_vertex(const VertexRecordTexts& texts, HeldVertex& vertex) {
  read_held_values(texts, vertex);
  vertex_text_from_texts(texts, vertex.coordinates, vertex.text);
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
  read_held_vertex(vertex_record_texts(record), vertex);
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
