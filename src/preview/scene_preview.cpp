#include "preview/scene_preview.h"

#include <future>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "preview/picture_file.h"
#include "preview/preview_error.h"
#include "preview/preview_text.h"
#include "preview/scene_checks.h"
#include "preview/scene_reader.h"
#include "preview/scene_shape.h"
#include "preview/svg_picture.h"
#include "preview/triangle_store.h"

namespace trivert {
namespace {

constexpr std::size_t kLongestName = 200;
// The parts the 3-D view of held triangles is drawn in, each on a thread of
// its own, where the process may run on more than one processor.
constexpr std::size_t kPartsIn3d = 2;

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
  OpenResult opened = platform.files().open_for_reading(name);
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

// What one reading of the scene found: every check, and what the picture
// says besides.
struct Survey {
  SceneChecks checks;
  ShapeTracker shape;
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
  while (found.is_scene && reader.next(triangle)) {
    // Every check of this reading asks the one measure.
    const MeasuredTriangle measured(triangle);
    if (!take(measured, found.checks, found.shape.add(measured))) break;
    found.checks.add(triangle, measured.facing());
  }
  found.first_line = reader.first_line();
  found.stop = reader.stop();
  return found;
}

// The first reading, which keeps the triangles in `store` as long as it can.
Survey survey(File& file, TriangleStore& store) {
  return read_scene(
      file, [&](const MeasuredTriangle& measured, const SceneChecks&, const ShapeTracker::Steps&) {
        store.add(measured);
        return true;
      });
}

PictureFacts facts_of(const Names& names, const Survey& found) {
  PictureFacts facts;
  facts.scene_name = shown_name(names.scene);
  facts.first_line = found.first_line;
  facts.triangles = found.checks.triangles();
  facts.degenerate = found.checks.degenerate();
  facts.box = found.checks.box();
  facts.shape = found.shape.kind();
  facts.first_corner = found.checks.first_corner();
  if (found.stop) {
    facts.stopped =
        "Reading stopped at line " + std::to_string(found.stop->line) + ": " + found.stop->reason;
  }
  return facts;
}

constexpr std::string_view kChangedCaption =
    "The scene file changed while it was drawn: this picture does not show it as it is";

// What the second reading judged, for the report.
struct Judged {
  std::size_t opposite = 0;
  std::size_t slivers = 0;
};

// The outline a shape was made from: a fan's, or the one walls stand on.
const OutlineStep& outline_of(ShapeKind shape, const ShapeTracker::Steps& steps) {
  static const OutlineStep kNone;
  if (shape == ShapeKind::kFan) return steps.fan;
  if (shape == ShapeKind::kWalls || shape == ShapeKind::kSolid) return steps.walls;
  return kNone;
}

// Draws one triangle of the scene into the picture, judged by the shape
// the first reading found.
class Drawing {
 public:
  Drawing(SvgPicture& picture, PictureFacts& facts, const ShapeJudge& judge)
      : picture_(picture), facts_(facts), judge_(judge) {}

  void draw(const MeasuredTriangle& measured, const ShapeTracker::Steps& steps) {
    picture_.draw(measured, counted(measured), outline_of(facts_.shape, steps));
  }

  // The halves of draw, which may run side by side (SvgPicture::draw_flat);
  // the flat one counts.
  void draw_flat(const MeasuredTriangle& measured, const ShapeTracker::Steps& steps) {
    picture_.draw_flat(measured, counted(measured), outline_of(facts_.shape, steps));
  }
  void draw_in_3d(const MeasuredTriangle& measured, std::size_t part) {
    picture_.draw_in_3d(measured, judge_.judge(measured) == Verdict::kOpposite, part);
  }
  std::size_t parts_in_3d() const { return picture_.parts_in_3d(); }

 private:
  // Judges the triangle and counts what it is; true when it faces the
  // other way.
  bool counted(const MeasuredTriangle& measured) {
    const Verdict verdict = judge_.judge(measured);
    facts_.opposite += verdict == Verdict::kOpposite ? 1 : 0;
    facts_.slivers += verdict == Verdict::kSliver ? 1 : 0;
    return verdict == Verdict::kOpposite;
  }

  SvgPicture& picture_;
  PictureFacts& facts_;
  const ShapeJudge& judge_;
};

// Starts `work` on a thread of its own, or where the system gives none,
// leaves it to run when its answer is asked for.
template <typename Work>
std::future<void> beside(Work work) {
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, work);
  }
}

// Draws the triangles the first reading held, in their order, followed
// again as they were read. `threads`: the view in 3-D, most of the work, is
// drawn beside the others, each of its parts on a thread of its own.
void draw_held(const TriangleStore& store, Drawing& drawing, bool threads) {
  ShapeTracker shape;
  if (!threads) {
    store.each(
        [&](const MeasuredTriangle& measured) { drawing.draw(measured, shape.add(measured)); });
    return;
  }
  std::vector<std::future<void>> in_3d;
  for (std::size_t part = 0; part < drawing.parts_in_3d(); ++part) {
    in_3d.push_back(beside([&store, &drawing, part] {
      store.each([&](const MeasuredTriangle& measured) { drawing.draw_in_3d(measured, part); });
    }));
  }
  store.each(
      [&](const MeasuredTriangle& measured) { drawing.draw_flat(measured, shape.add(measured)); });
  for (std::future<void>& part : in_3d) part.get();
}

// Reads the scene a second time to draw it, where the first reading could
// not hold it. It must find the scene as the first did: the scale, the
// colours and the lines all come from the first. A triangle outside the
// first reading's box, one more than it counted, or any figure of its own
// that differs means the file changed in between; the drawing then stops
// there and the answer is false.
bool draw_again(File& scene, const Survey& found, const PictureFacts& facts, Drawing& drawing) {
  bool fits = true;
  const Survey again =
      read_scene(scene, [&](const MeasuredTriangle& measured, const SceneChecks& so_far,
                            const ShapeTracker::Steps& steps) {
        fits = so_far.triangles() < facts.triangles && facts.box.holds(measured.triangle());
        if (fits) drawing.draw(measured, steps);
        return fits;
      });
  return fits && again == found;
}

// Draws the picture of what the first reading found, from the triangles it
// held or else from a second reading; false when the file changed between
// the readings, which the picture, still a whole document, then says in its
// caption. The scene, held open since the first reading or opened again
// before the picture is (so that a scene that cannot be opened a second
// time leaves an existing picture as it was), is what the picture is told
// apart from.
bool draw(Platform& platform, const Names& names, std::unique_ptr<File> scene, const Survey& found,
          const TriangleStore& store, const ShapeJudge& judge, Judged& judged) {
  const bool held = store.holds();
  if (!held) {
    scene.reset();
    scene = open_scene(platform, names.scene);
  }
  PictureFile file(open_picture(platform, names, *scene), shown_name(names.picture));
  PictureFacts facts = facts_of(names, found);
  // Threads only where there are processors for them: on one, they would
  // only add to the work.
  const bool threads = held && platform.process().processors() > 1;
  SvgPicture picture(file, facts, threads ? kPartsIn3d : 1);
  picture.begin();
  Drawing drawing(picture, facts, judge);
  bool same = true;
  if (held) {
    draw_held(store, drawing, threads);
  } else {
    same = draw_again(*scene, found, facts, drawing);
  }
  if (!same) facts.stopped = kChangedCaption;
  picture.end();
  file.finish();
  judged = {facts.opposite, facts.slivers};
  return same;
}

std::string report_lines(const Survey& found, const ShapeJudge& judge, const Judged& judged) {
  const SceneChecks& checks = found.checks;
  std::string lines = "triangles: " + std::to_string(checks.triangles()) + "\n";
  lines += "bounding box: " + box_text(checks.box()) + "\n";
  lines += "degenerate triangles (zero area): " + std::to_string(checks.degenerate()) + "\n";
  lines += "opposite-facing triangles: " + std::to_string(judged.opposite);
  if (judged.opposite > 0) {
    lines +=
        std::string(" (most face ") + (judge.usual_sign() > 0 ? "+" : "-") + "XYZ"[judge.axis()];
    if (judge.kind() == ShapeKind::kFan) {
      lines +=
          "; a fan over a concave outline folds back like this: trivert --triangulate fills it";
    } else if (judge.kind() == ShapeKind::kSolid) {
      lines += "; caps of a solid that face into it";
    }
    lines += ")";
  }
  lines += "\nslivers (turned back by under a millionth of the fan, from rounded coordinates): " +
           std::to_string(judged.slivers) + "\n";
  return lines;
}

int preview(const Names& names, Platform& platform, std::ostream& errors) {
  std::unique_ptr<File> scene = open_scene(platform, names.scene);
  TriangleStore store;
  const Survey found = survey(*scene, store);
  if (!found.is_scene) throw PreviewError(stop_text(names.scene, *found.stop));
  const ShapeJudge judge(found.shape, found.checks.turning());
  Judged judged;
  if (!draw(platform, names, std::move(scene), found, store, judge, judged)) {
    throw PreviewError(shown_name(names.scene) +
                       ": the file changed while the preview read it; run the preview again");
  }
  const std::string lines = report_lines(found, judge, judged);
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
