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
#include "preview/scene_shape.h"
#include "preview/svg_picture.h"

namespace trivert {
namespace {

constexpr std::size_t kLongestName = 200;

std::string shown_name(std::string_view name) { return message_text(name, kLongestName); }

// SCENE with the extension of its last component replaced by ".svg", or
// ".svg" added when it has none.
std::string default_picture_name(std::string_view scene, std::string_view separators) {
  const std::size_t last_separator = scene.find_last_of(separators);
  const std::size_t folder_end = last_separator == std::string_view::npos ? 0 : last_separator + 1;
  const std::size_t point = scene.rfind('.');
  const bool has_extension = point != std::string_view::npos && point > folder_end;
  return std::string(scene.substr(0, has_extension ? point : scene.size())) + ".svg";
}

using Names = PreviewRequest;

std::unique_ptr<File> open_scene(Platform& platform, const std::string& name) {
  OpenResult opened = platform.files().open_for_reading_at_once(name);
  if (!opened.file) {
    throw PreviewError(shown_name(name) + ": " +
                       refusal_text(FileOperation::kOpenForReading, opened.error));
  }
  if (opened.file->is_device()) {
    throw PreviewError(shown_name(name) +
                       ": not a regular file; --preview may read the scene twice");
  }
  return std::move(opened.file);
}

constexpr const char* kIsTheScene =
    ": the picture is the scene file itself; name another file for it";

// The picture's file, opened but not yet cut, is compared with the scene
// the preview holds open, whatever its name or way: a link, another
// spelling, or standard output appending to the scene or opened onto it.
std::unique_ptr<File> open_picture(Platform& platform, const Names& names, const File& scene) {
  std::unique_ptr<File> picture;
  bool existed = false;
  if (names.picture == "-") {
    picture = platform.files().open_standard_output();
  } else {
    // Asked before opening as well: the scene, held open, may be locked
    // against a writer, which would hide what is wrong.
    if (may_be_same_file(platform.files().identity_of(names.picture), scene.identity())) {
      throw PreviewError(shown_name(names.picture) + kIsTheScene);
    }
    OpenResult opened = platform.files().open_for_writing(names.picture);
    if (!opened.file) {
      throw PreviewError(shown_name(names.picture) + ": " +
                         refusal_text(FileOperation::kCreate, opened.error));
    }
    picture = std::move(opened.file);
    existed = opened.existed;
  }
  if (may_be_same_file(picture->identity(), scene.identity())) {
    picture->close();
    throw PreviewError(shown_name(names.picture == "-" ? "standard output" : names.picture) +
                       kIsTheScene);
  }
  if (existed && !picture->is_device()) {
    if (const PlatformError error = picture->truncate(); error != PlatformError::kNone) {
      throw PreviewError(shown_name(names.picture) + ": " +
                         refusal_text(FileOperation::kWritePiece, error));
    }
  }
  return picture;
}

std::string stop_text(const std::string& scene, const ReadStop& stop) {
  return shown_name(scene) + ":" + std::to_string(stop.line) + ": " + stop.reason;
}

// What the first reading found: every check, and what the picture says
// besides.
struct Survey {
  SceneChecks checks;
  Findings found;
  std::string first_line;
  std::optional<ReadStop> stop;
};

Survey survey(File& file, SourceFormat format) {
  Survey survey;
  const std::unique_ptr<TriangleSource> source = source_for(format, file);
  Triangle triangle{};
  while (source->next(triangle)) survey.checks.add(triangle);
  survey.found = survey.checks.findings();
  survey.first_line = source->first_line();
  survey.stop = source->stop();
  return survey;
}

constexpr std::string_view kChangedCaption =
    "The scene file changed while it was drawn: this picture does not show it as it is";

// The outline a shape was made from: a fan's, or the one walls stand on.
OutlineStep outline_of(ShapeKind shape, const ShapeTracker::Steps& steps) {
  if (shape == ShapeKind::kFan) return steps.fan;
  if (shape == ShapeKind::kWalls || shape == ShapeKind::kSolid) return steps.walls;
  return {};
}

// Reads the scene a second time to draw it. It must find the scene as the
// first reading did, which gave the scale, the colours and the counts: a
// triangle outside the first reading's box, one more than it counted, any
// other finding or another end means the file changed in between; the drawing then stops
// there and the answer is false.
bool draw_again(File& scene, SourceFormat format, const Survey& first, SvgPicture& picture) {
  const std::unique_ptr<TriangleSource> source = source_for(format, scene);
  SceneChecks again;
  Triangle triangle{};
  while (source->next(triangle)) {
    if (again.triangles() == first.found.triangles || !first.found.box.holds(triangle)) {
      return false;
    }
    const ShapeTracker::Steps steps = again.add(triangle);
    picture.draw(triangle, again.faces_opposite(triangle, first.checks),
                 outline_of(first.found.shape, steps));
  }
  return again.findings() == first.found && source->stop() == first.stop &&
         source->first_line() == first.first_line;
}

// Draws the picture of what the first reading found from a second reading;
// false when the file changed between the readings, which the picture,
// still a whole document, then says in its caption. The scene is opened
// again before the picture is (so that a scene that cannot be opened a
// second time leaves an existing picture as it was), and is what the
// picture is told apart from.
bool draw(Platform& platform, const Names& names, SourceFormat format, const Survey& first) {
  const std::unique_ptr<File> scene = open_scene(platform, names.scene);
  PictureFile file(open_picture(platform, names, *scene), shown_name(names.picture));
  PictureFacts facts{shown_name(names.scene), first.first_line, first.found, {}};
  if (first.stop) {
    facts.stopped =
        "Reading stopped at line " + std::to_string(first.stop->line) + ": " + first.stop->reason;
  }
  SvgPicture picture(file, facts);
  picture.begin();
  const bool same = draw_again(*scene, format, first, picture);
  if (!same) facts.stopped = kChangedCaption;
  picture.end();
  file.finish();
  return same;
}

std::string opposite_words(const Findings& found) {
  if (found.opposite == 0) return "";
  if (found.shape == ShapeKind::kSolid) return " (caps of a solid that face into it)";
  std::string words = " (most face ";
  words += found.sign > 0 ? "+" : "-";
  words += "XYZ"[found.axis];
  if (found.shape == ShapeKind::kFan) {
    words += "; a fan over a concave outline folds back like this: trivert --triangulate fills it";
  }
  return words + ")";
}

std::string report_lines(const Findings& found) {
  std::string lines = "triangles: " + std::to_string(found.triangles) + "\n";
  lines += "bounding box: " + box_text(found.box) + "\n";
  lines += "degenerate triangles (zero area): " + std::to_string(found.degenerate) + "\n";
  lines += "opposite-facing triangles: " + std::to_string(found.opposite) + opposite_words(found);
  lines += "\nslivers (turned back by under a millionth of the fan, from rounded coordinates): " +
           std::to_string(found.slivers) + "\n";
  return lines;
}

int preview(const Names& names, Platform& platform, std::ostream& errors) {
  const SourceFormat format = format_of(names.scene);
  Survey first;
  {
    const std::unique_ptr<File> scene = open_scene(platform, names.scene);
    first = survey(*scene, format);
  }
  // Nothing to draw: no scene, or one whose first read was refused.
  if (first.stop &&
      (first.stop->kind == ReadStop::Kind::kNotAScene ||
       (first.stop->kind == ReadStop::Kind::kUnreadable && first.found.triangles == 0))) {
    throw PreviewError(stop_text(names.scene, *first.stop));
  }
  if (!draw(platform, names, format, first)) {
    throw PreviewError(shown_name(names.scene) +
                       ": the file changed while the preview read it; run the preview again");
  }
  const std::string lines = report_lines(first.found);
  if (names.picture == "-") {
    errors << lines;
  } else {
    platform.streams().write_output(lines);
  }
  if (!first.stop) return 0;
  errors << "trivert: " << stop_text(names.scene, *first.stop) << "; the picture shows the "
         << first.found.triangles << " whole triangles before it\n";
  return 1;
}

}  // namespace

int preview_scene(const PreviewRequest& request, Platform& platform, std::ostream& errors) {
  Names names = request;
  if (names.picture.empty()) {
    names.picture = default_picture_name(names.scene, platform.files().folder_separators());
  }
  try {
    return preview(names, platform, errors);
  } catch (const PreviewError& error) {
    errors << "trivert: " << error.what() << "\n";
  } catch (const std::bad_alloc&) {
    errors << "trivert: out of memory\n";
  }
  return 1;
}

}  // namespace trivert
