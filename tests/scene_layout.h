#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace trivert::testing {

// A decimal text of at most three places as whole thousandths; none for
// any other text.
inline std::optional<std::int64_t> thousandths(std::string_view text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++at;
  std::int64_t value = 0;
  int places = -1;
  bool digit = false;
  for (; at < text.size(); ++at) {
    if (text[at] == '.' && places < 0) {
      places = 0;
      continue;
    }
    if (text[at] < '0' || text[at] > '9' || places >= 3) return std::nullopt;
    value = value * 10 + (text[at] - '0');
    digit = true;
    if (places >= 0) ++places;
  }
  if (!digit) return std::nullopt;
  for (int k = places < 0 ? 0 : places; k < 3; ++k) value *= 10;
  return negative ? -value : value;
}

// Joins lines, each ended by CR LF, as the scene file ends them.
inline std::string lines(std::initializer_list<std::string_view> texts) {
  std::string joined;
  for (std::string_view text : texts) {
    joined.append(text);
    joined.append("\r\n");
  }
  return joined;
}

// The fixed blocks of a scene file, written out from the layout.
inline const std::string kSceneHeader = lines({
    "",
    "Declare Name =                /* Declare Object */",
    "",
    "  Object",
    "",
    "    Union",
});

inline const std::string kClosingBlock = lines({
    "   ",
    "    End_Union",
    "   ",
    "    Scale < 1.00 1.00 1.00 >",
    "",
    "  End_Object",
    "",
});

// One triangle block around three vertex texts.
inline std::string triangle(std::string_view a, std::string_view b, std::string_view c) {
  return lines({"   "}) + "      Triangle    < " + std::string(a) + " >\r\n" +
         "                  < " + std::string(b) + " >\r\n" + "                  < " +
         std::string(c) + " >\r\n" + lines({"      End_Triangle"});
}

// The vertex texts of a scene's triangles, three to a triangle in the order
// written: each the text between "< " and " >" of a corner line, padding and
// all (the closing block's Scale line is no corner).
inline std::vector<std::array<std::string, 3>> triangle_texts(const std::string& scene) {
  std::vector<std::array<std::string, 3>> triangles;
  std::array<std::string, 3> corners;
  std::size_t read = 0;
  std::istringstream in(scene);
  for (std::string line; std::getline(in, line);) {
    const std::size_t open = line.find("< ");
    const std::size_t close = line.rfind(" >");
    if (open == std::string::npos || close == std::string::npos || close < open + 2 ||
        line.find("Scale") != std::string::npos) {
      continue;
    }
    corners[read % 3] = line.substr(open + 2, close - open - 2);
    if (++read % 3 == 0) triangles.push_back(corners);
  }
  return triangles;
}

// Seven header lines as a vertex export writes them.
inline const std::string kHeaderInput = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\nh7\r\n";
inline const std::string kHeaderOutput = lines({"h1", "h2", "h3", "h4", "h5", "h6", "h7"});

}  // namespace trivert::testing
