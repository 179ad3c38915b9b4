#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace trivert {

// The one description of a conversion asked for on the command line, filled
// by the front door (cli/) once every argument has been judged, and read by
// the command-line run. A new option adds a field here, never a special case
// elsewhere.
// The file format of the triangles (scene/mesh_writer.h).
enum class MeshFormat { kScene, kObj, kStl };

// Each format's word, as --format takes it and the point list's header shows it.
struct MeshFormatName {
  std::string_view name;
  MeshFormat format;
};

inline constexpr std::array<MeshFormatName, 3> kMeshFormatNames{{
    {"scene", MeshFormat::kScene},
    {"obj", MeshFormat::kObj},
    {"stl", MeshFormat::kStl},
}};

// What the triangles cover: the fan over one polygon, the walls of an
// extrusion, the filling of any outline, or the closed solid of an extruded
// outline. The request and the conversion's mode name it alike.
enum class Shape { kFan, kWalls, kFilling, kSolid };

struct ConversionRequest {
  std::string input;   // the shell's name; "-" is standard input
  std::string output;  // the shell's name; "-" is standard output
  // The extrusion offset, for the walls and the solid.
  std::optional<float> offset;
  // The declared object's name; empty keeps the scene's own "Name".
  std::string object_name;
  MeshFormat format = MeshFormat::kScene;
  Shape shape = Shape::kFan;
  // What looks wrong in the input is an error: the same scene is written,
  // and the conversion fails.
  bool strict = false;
  // The input is a plain point list (PointListReader), not a vertex list.
  bool points = false;
};

}  // namespace trivert
