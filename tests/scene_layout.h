#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace trivert::testing {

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

// Seven header lines as a vertex export writes them.
inline const std::string kHeaderInput = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\nh7\r\n";
inline const std::string kHeaderOutput = lines({"h1", "h2", "h3", "h4", "h5", "h6", "h7"});

}  // namespace trivert::testing
