#include "conversion/point_list_header.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "conversion/version.h"
#include "scene/scene_layout.h"

namespace trivert {
namespace {

// The offset as the shortest text that reads back as it.
std::string offset_text(float offset) {
  std::array<char, 32> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), offset);
  return {text.data(), end};
}

// A name as it may stand inside a comment.
std::string commented_name(std::string_view name) {
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' && !shown.empty() && shown.back() == '*') shown += ' ';
    shown += byte < 32 || byte == 127 ? '?' : c;
  }
  return shown;
}

std::string mode_words(const ConversionRequest& request) {
  const std::string offset = offset_text(request.offset.value_or(0.0F));
  switch (request.shape) {
    case Shape::kFan:
      return "a fan around the first point";
    case Shape::kWalls:
      return "walls, offset " + offset;
    case Shape::kFilling:
      return "the filled outline";
    case Shape::kSolid:
      return "a closed solid, offset " + offset;
  }
  return {};
}

std::string_view format_word(MeshFormat format) {
  for (const MeshFormatName& named : kMeshFormatNames) {
    if (named.format == format) return named.name;
  }
  return kMeshFormatNames.front().name;
}

// The options as a command line gives them.
std::string options_words(const ConversionRequest& request) {
  std::string words = "--points";
  if (request.offset) words += " --extrude " + offset_text(*request.offset);
  if (request.shape == Shape::kSolid) words += " --solid";
  if (request.shape == Shape::kFilling) words += " --triangulate";
  if (!request.object_name.empty()) words += " --name " + request.object_name;
  if (request.format != MeshFormat::kScene) {
    words += " --format " + std::string(format_word(request.format));
  }
  if (request.strict) words += " --strict";
  return words;
}

}  // namespace

PointListHeader point_list_header(const ConversionRequest& request) {
  PointListHeader header{
      "trivert " + std::string(kVersion) + ": triangles of a point list",
      "input: " + commented_name(request.input),
      "options: " + options_words(request),
      "triangles: " + mode_words(request),
      "object: " + (request.object_name.empty() ? std::string(scene_layout::kDefaultObjectName)
                                                : request.object_name),
      "format: " + std::string(format_word(request.format)),
      "points: one a line, X Y or X Y Z",
  };
  if (request.format == MeshFormat::kObj) return header;
  for (std::string& record : header) record.insert(0, "/* ").append(" */");
  return header;
}

}  // namespace trivert
