#include "vertex_list.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace trivert::bench {
namespace {

constexpr std::array<const char*, 7> kHeader = {"// outline exported for rendering",
                                                "// units millimetres",
                                                "// layer 12 wall outline",
                                                "// colour 7",
                                                "// pen 1",
                                                "// scale 1.00",
                                                "// end of header"};
constexpr std::size_t kCommentEvery = 2500;
constexpr std::size_t kEmptyEvery = 3333;

// A small fixed generator: std::mt19937's distributions differ between
// library versions, and the input must not.
class Lcg {
 public:
  std::uint32_t next() {
    // Unsigned arithmetic wraps at 2^64, which serves as the modulus. The low bits of such a
    // generator repeat after short cycles, so only the top 31 are handed out.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  // A value in thousandths within [-limit, limit].
  std::int64_t thousandths(std::int64_t limit) {
    // There are 2 * limit + 1 possible values: with 999999, remainder 0 gives -999999 and
    // remainder 1999998 gives 999999. That count must fit into 32 bits.
    return static_cast<std::int64_t>(next() % static_cast<std::uint32_t>(2 * limit + 1)) - limit;
  }

 private:
  std::uint64_t state_ = 20261222;
};

// Writes thousandths the way drawing programs print short decimals:
// "123.456", "-7.25", "0", and ".5" / "-.25" without the leading zero.
void append_decimal(std::string& out, std::int64_t thousandths) {
  if (thousandths < 0) out += '-';
  std::int64_t magnitude = std::llabs(thousandths);
  // Zero needs its digit here, as it has no fraction to print: 0 gives "0", but -250 gives "-.25".
  if (magnitude >= 1000 || magnitude == 0) out += std::to_string(magnitude / 1000);
  std::int64_t fraction = magnitude % 1000;
  // Returning here also guarantees a non-zero digit below, so that stripping zeros cannot empty
  // the string.
  if (fraction == 0) return;
  // Adding 1000 keeps the leading zeros: 7050 has the fraction 50, "1050" becomes "050", then
  // "05", and the result is "7.05".
  std::string digits = std::to_string(1000 + fraction).substr(1);
  while (digits.back() == '0') digits.pop_back();
  out += '.';
  out += digits;
}

// Z is mostly the outline's floor level, with some walls at other heights.
std::int64_t next_z(Lcg& random) {
  constexpr std::array<std::int64_t, 4> kLevels = {0, 0, 2500, -7250};
  // Picks 0 to 3 take a fixed level (0, 0, 2.5, -7.25); 4 to 7 draw once more, within 120 either
  // way. A vertex thus uses three or four draws.
  std::uint32_t pick = random.next() % 8;
  return pick < kLevels.size() ? kLevels[pick] : random.thousandths(120000);
}

void append_vertex(std::string& out, Lcg& random) {
  append_decimal(out, random.thousandths(999999));
  out += ' ';
  append_decimal(out, random.thousandths(999999));
  out += ' ';
  append_decimal(out, next_z(random));
  out += "\r\n";
}

}  // namespace

std::string make_vertex_list(std::size_t vertices) {
  std::string out;
  // An estimate that saves regrowth: the longest vertex line takes 28 bytes, but many are shorter.
  out.reserve(vertices * 24 + 512);
  for (const char* line : kHeader) out.append(line).append("\r\n");
  out += "/* outline start */\r\n";
  Lcg random;
  for (std::size_t i = 1; i <= vertices; ++i) {
    append_vertex(out, random);
    if (i % kCommentEvery == 0)
      out += "/* segment " + std::to_string(i / kCommentEvery) + " */\r\n";
    if (i % kEmptyEvery == 0) out += "\r\n";
  }
  return out;
}

// Drops every carriage return, which equals changing the line ends as long as they occur only
// before line feeds, as in make_vertex_list.
std::string with_line_feeds(const std::string& list) {
  std::string out;
  out.reserve(list.size());
  for (char c : list) {
    if (c != '\r') out += c;
  }
  return out;
}

std::string as_point_list(const std::string& list) {
  std::string out = "x,y,z\r\n";
  out.reserve(list.size());
  std::size_t at = 0;
  for (std::size_t header = 0; header < kHeader.size(); ++header) at = list.find('\n', at) + 1;
  while (at < list.size()) {
    const std::size_t end = list.find('\n', at) + 1;
    std::string line = list.substr(at, end - at);
    at = end;
    if (line.starts_with("/*")) {
      out += "# " + line;
      continue;
    }
    for (char& c : line) {
      if (c == ' ') c = ',';
    }
    out += line;
  }
  return out;
}

// A fan over n corners has n - 2 triangles, 3 for 5 corners; the test keeps the unsigned
// subtraction from wrapping.
std::size_t polygon_triangles(std::size_t vertices) { return vertices < 3 ? 0 : vertices - 2; }

// Two triangles for each pair of successive vertices, with the last not joined to the first: 5
// vertices give 8.
std::size_t extrusion_triangles(std::size_t vertices) {
  return vertices < 2 ? 0 : 2 * (vertices - 1);
}

}  // namespace trivert::bench
