#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The fixed lines of a scene file, stated once: the writer writes them and
// the preview recognises them. Lines are given without their line end, CR LF.
namespace trivert::scene_layout {

inline constexpr std::string_view kLineEnd = "\r\n";

// The declaring line: kDeclare, the object's name, kAfterObjectName.
inline constexpr std::string_view kDeclare = "Declare ";
inline constexpr std::string_view kDefaultObjectName = "Name";
inline constexpr std::string_view kAfterObjectName = " =                /* Declare Object */";

inline constexpr std::string_view kObject = "  Object";
inline constexpr std::string_view kUnion = "    Union";
// The line of three blanks before each triangle block and inside the closing block.
inline constexpr std::string_view kSeparator = "   ";
// The three corner lines of a triangle block: a start, the vertex text, kCornerEnd.
inline constexpr std::string_view kFirstCornerStart = "      Triangle    < ";
inline constexpr std::string_view kCornerStart = "                  < ";
inline constexpr std::string_view kCornerEnd = " >";
inline constexpr std::string_view kEndTriangle = "      End_Triangle";
inline constexpr std::string_view kEndUnion = "    End_Union";
inline constexpr std::string_view kScale = "    Scale < 1.00 1.00 1.00 >";
inline constexpr std::string_view kEndObject = "  End_Object";

// The scene header around the declaring line.
inline constexpr std::array<std::string_view, 1> kBeforeDeclaring{""};
inline constexpr std::array<std::string_view, 4> kAfterDeclaring{"", kObject, "", kUnion};

inline constexpr std::array<std::string_view, 7> kClosingBlock{
    kSeparator, kEndUnion, kSeparator, kScale, "", kEndObject, "",
};

// A name an object may be declared under: a letter, then letters, digits or
// underscores.
constexpr bool is_object_name(std::string_view name) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (name.empty() || !letter(name.front())) return false;
  for (char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

}  // namespace trivert::scene_layout
