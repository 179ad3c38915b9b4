#include "preview/scene_preview.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "preview/picture_file.h"
#include "preview/preview_error.h"
#include "preview/preview_text.h"
#include "preview/scene_checks.h"
#include "preview/scene_reader.h"
#include "preview/svg_picture.h"

namespace trivert {
namespace {

constexpr std::string_view kUsage = "Usage: trivert --preview SCENE [PICTURE]\n";
constexpr std::size_t kLongestName = 200;

std::string shown_name(std::string_view name) { return shown_text(name, kLongestName); }

// SCENE with the extension of its last component replaced by ".svg", or
// ".svg" added when it has none.
std::string default_picture_name(std::string_view scene) {
  const std::size_t folder_end = scene.rfind('/') + 1;
  const std::size_t point = scene.rfind('.');
  const bool has_extension = point != std::string_view::npos && point > folder_end;
  return std::string(scene.substr(0, has_extension ? point : scene.size())) + ".svg";
}

struct Names {
  std::string scene;
  std::string picture;
};

std::optional<Names> names_of(std::span<const std::string> arguments, std::ostream& errors) {
  if (arguments.empty() || arguments.size() > 2) {
    errors << "trivert: --preview takes a scene file and, if you like, a picture file\n" << kUsage;
    return std::nullopt;
  }
  Names names{arguments[0], arguments.size() == 2 ? arguments[1] : ""};
  if (names.scene == "-" || names.scene.empty()) {
    errors << "trivert: --preview reads the scene file twice, so SCENE must be a file, not "
              "standard input\n"
           << kUsage;
    return std::nullopt;
  }
  if (names.picture.empty()) names.picture = default_picture_name(names.scene);
  return names;
}

std::unique_ptr<File> open_scene(Platform& platform, const std::string& name) {
  OpenResult opened = platform.files().open_for_reading(name);
  if (!opened.file) throw PreviewError(shown_name(name) + ": " + refusal_text(opened.error));
  if (opened.file->is_device()) {
    throw PreviewError(shown_name(name) + ": not a regular file; --preview reads the scene twice");
  }
  return std::move(opened.file);
}

std::unique_ptr<File> open_picture(Platform& platform, const Names& names, const File& scene) {
  if (names.picture == "-") return platform.files().open_standard_output();
  const std::optional<FileIdentity> picture = platform.files().identity_of(names.picture);
  if (picture && picture == scene.identity()) {
    throw PreviewError(shown_name(names.picture) +
                       ": is the scene file itself; name another file for the picture");
  }
  OpenResult opened = platform.files().open_for_writing(names.picture);
  if (!opened.file) {
    throw PreviewError(shown_name(names.picture) + ": " + refusal_text(opened.error));
  }
  if (opened.existed && !opened.file->is_device()) {
    if (const PlatformError error = opened.file->truncate(); error != PlatformError::kNone) {
      throw PreviewError(shown_name(names.picture) + ": " + refusal_text(error));
    }
  }
  return std::move(opened.file);
}

std::string stop_text(const std::string& scene, const ReadStop& stop) {
  return shown_name(scene) + ":" + std::to_string(stop.line) + ": " +
         shown_text(stop.reason, kLongestName);
}

// What one reading of the scene found: every check, and what the picture
// says besides.
struct Survey {
  SceneChecks checks;
  std::string first_line;
  std::optional<ReadStop> stop;
  bool is_scene = false;

  bool operator==(const Survey&) const = default;
};

// Reads the scene through, handing each triangle to `take` before it is
// counted, until `take` declines one.
template <typename Take>
Survey read_scene(File& file, Take take) {
  Survey found;
  SceneReader reader(file);
  found.is_scene = reader.read_opening();
  Triangle triangle;
  while (found.is_scene && reader.next(triangle) && take(triangle, found.checks)) {
    found.checks.add(triangle);
  }
  found.first_line = reader.first_line();
  found.stop = reader.stop();
  return found;
}

Survey survey(File& file) {
  return read_scene(file, [](const Triangle&, const SceneChecks&) { return true; });
}

PictureFacts facts_of(const Names& names, const Survey& found, const Turning& turning) {
  PictureFacts facts;
  facts.scene_name = shown_name(names.scene);
  facts.first_line = found.first_line;
  facts.triangles = found.checks.triangles();
  facts.degenerate = found.checks.degenerate();
  facts.box = found.checks.box();
  facts.turning = turning;
  facts.first_corner = found.checks.first_corner();
  if (found.stop) {
    facts.stopped =
        "Reading stopped at line " + std::to_string(found.stop->line) + ": " + found.stop->reason;
  }
  return facts;
}

constexpr std::string_view kChangedCaption =
    "The scene file changed while it was drawn: this picture does not show it as it is";

// The second pass draws what the first counted, and must find the scene as
// the first did: the scale, the colours and the lines all come from the
// first. A triangle outside the first pass's box, one more than it counted,
// or any figure of its own that differs means the file changed in between;
// the picture then stops there, still a whole document, says so in its
// caption, and the answer is false. The scene is opened again before the
// picture is, so that a scene that cannot be opened a second time leaves an
// existing picture as it was.
bool draw(Platform& platform, const Names& names, const Survey& found, const Turning& turning) {
  const std::unique_ptr<File> scene = open_scene(platform, names.scene);
  PictureFile file(open_picture(platform, names, *scene), shown_name(names.picture));
  PictureFacts facts = facts_of(names, found, turning);
  SvgPicture picture(file, facts);
  picture.begin();
  bool fits = true;
  const Survey again = read_scene(*scene, [&](const Triangle& triangle, const SceneChecks& so_far) {
    fits = so_far.triangles() < facts.triangles && facts.box.holds(triangle);
    if (fits) picture.draw(triangle, turns_opposite(triangle, turning));
    return fits;
  });
  const bool same = fits && again == found;
  if (!same) facts.stopped = kChangedCaption;
  picture.end();
  file.finish();
  return same;
}

std::string report_lines(const Survey& found, const Turning& turning) {
  const SceneChecks& checks = found.checks;
  std::string lines = "triangles: " + std::to_string(checks.triangles()) + "\n";
  lines += "bounding box: " + box_text(checks.box()) + "\n";
  lines += "degenerate triangles (zero area): " + std::to_string(checks.degenerate()) + "\n";
  lines += "opposite-facing triangles: " + std::to_string(turning.opposite);
  if (turning.opposite > 0) {
    lines += std::string(" (most face ") + (turning.usual_sign > 0 ? "+" : "-") +
             "XYZ"[turning.axis] + "; a fan over a concave outline folds back like this)";
  }
  return lines + "\n";
}

int preview(const Names& names, Platform& platform, std::ostream& errors) {
  const Survey found = survey(*open_scene(platform, names.scene));
  if (!found.is_scene) throw PreviewError(stop_text(names.scene, *found.stop));
  const Turning turning = found.checks.turning();
  if (!draw(platform, names, found, turning)) {
    throw PreviewError(shown_name(names.scene) +
                       ": the file changed while the preview read it; run the preview again");
  }
  const std::string lines = report_lines(found, turning);
  if (names.picture == "-") {
    errors << lines;
  } else {
    platform.streams().write_output(lines);
  }
  if (!found.stop) return 0;
  errors << "trivert: " << stop_text(names.scene, *found.stop) << "; the picture shows the "
         << found.checks.triangles() << " whole triangles before it\n";
  return 1;
}

}  // namespace

int preview_scene(std::span<const std::string> arguments, Platform& platform,
                  std::ostream& errors) {
  const std::optional<Names> names = names_of(arguments, errors);
  if (!names) return 2;
  try {
    return preview(*names, platform, errors);
  } catch (const PreviewError& error) {
    errors << "trivert: " << error.what() << "\n";
  } catch (const std::bad_alloc&) {
    errors << "trivert: out of memory\n";
  }
  return 1;
}

}  // namespace trivert
