#include "preview/scene_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "preview/preview_text.h"
#include "preview/scene_lines.h"
#include "scene/scene_layout.h"
#include "triangles/vertex_checks.h"

namespace trivert {
namespace {

// What a line of the scene layout is, told by its text without the blanks
// and tabs around it.
enum class Kind {
  kEmpty,
  kDeclare,
  kObject,
  kUnion,
  kFirstCorner,
  kCorner,
  kEndTriangle,
  kEndUnion,
  kScale,
  kEndObject,
  kOther,
};

constexpr std::string_view trimmed(std::string_view line) {
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
  return line;
}

// The fixed lines, as the writer writes them but for the blanks before.
struct FixedLine {
  Kind kind;
  std::string_view text;
};
constexpr std::array<FixedLine, 5> kFixedLines{{
    {Kind::kObject, trimmed(scene_layout::kObject)},
    {Kind::kUnion, trimmed(scene_layout::kUnion)},
    {Kind::kEndTriangle, trimmed(scene_layout::kEndTriangle)},
    {Kind::kEndUnion, trimmed(scene_layout::kEndUnion)},
    {Kind::kEndObject, trimmed(scene_layout::kEndObject)},
}};
constexpr std::string_view kTriangleWord = "Triangle";
constexpr std::string_view kScaleWord = "Scale";

// "Declare NAME = /* comment */" with any blanks between, the comment left
// out or of any words.
bool is_declaring(std::string_view line) {
  constexpr std::string_view kDeclare = trimmed(scene_layout::kDeclare);
  if (!line.starts_with(kDeclare) || line.size() == kDeclare.size() ||
      !is_blank(line[kDeclare.size()])) {
    return false;
  }
  line = trimmed(line.substr(kDeclare.size()));
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos ||
      !scene_layout::is_object_name(trimmed(line.substr(0, equals)))) {
    return false;
  }
  const std::string_view rest = trimmed(line.substr(equals + 1));
  return rest.empty() || (rest.starts_with("/*") && rest.ends_with("*/") && rest.size() >= 4);
}

// A word and then, after a blank, the rest: "Triangle < ... >", "Scale < ... >".
bool starts_with_word(std::string_view line, std::string_view word) {
  return line.starts_with(word) && line.size() > word.size() && is_blank(line[word.size()]);
}

bool is_bracketed(std::string_view text) {
  return text.size() >= 2 && text.front() == '<' && text.back() == '>';
}

Kind kind_of(std::string_view line) {
  if (line.empty()) return Kind::kEmpty;
  for (const FixedLine& fixed : kFixedLines) {
    if (line == fixed.text) return fixed.kind;
  }
  if (is_bracketed(line)) return Kind::kCorner;
  if (starts_with_word(line, kTriangleWord) &&
      is_bracketed(trimmed(line.substr(kTriangleWord.size())))) {
    return Kind::kFirstCorner;
  }
  if (starts_with_word(line, kScaleWord)) return Kind::kScale;
  if (is_declaring(line)) return Kind::kDeclare;
  return Kind::kOther;
}

// The steps of the layout: the header and the opening, where a line out of
// place means the declaring line was header text; then the triangle blocks
// and the closing block, where it means damage.
enum class Step {
  kHeader,
  kDeclared,
  kObject,
  kFirstCorner,
  kSecondCorner,
  kThirdCorner,
  kEndTriangle,
  kScale,
  kEndObject,
  kEnd,
};

// What each step of the triangles and the closing block expects, for the
// line that names a damaged scene.
constexpr std::array<std::string_view, 7> kExpected{
    "the first corner of a triangle or \"End_Union\"",
    "the second corner of a triangle",
    "the third corner of a triangle",
    "\"End_Triangle\"",
    "\"Scale < 1.00 1.00 1.00 >\"",
    "\"End_Object\"",
    "the end of the file after the closing block",
};

std::string_view expected_at(Step step) {
  return kExpected[static_cast<std::size_t>(step) - static_cast<std::size_t>(Step::kFirstCorner)];
}

// Seven records of the longest length, each with its line end, and the
// declaring block behind them: a file that has begun no triangle by then is
// no scene.
constexpr std::size_t kLongestOpening = 8 * (32766 + 2) + 64;

// The three texts of a corner edited out of trivert's layout (a tab
// between numbers, other spacing), each read whole as a number.
bool read_loose_corner(std::string_view text, Point& corner) {
  std::size_t axis = 0;
  while (true) {
    text = trimmed(text);
    if (text.empty()) return axis == 3;
    const std::size_t end = std::min(text.size(), std::min(text.find(' '), text.find('\t')));
    const std::optional<double> value = whole_number(text.substr(0, end));
    if (axis == 3 || !value) return false;
    corner[axis++] = *value;
    text.remove_prefix(end);
  }
}

class SceneSource : public TriangleSource {
 public:
  explicit SceneSource(File& file) : lines_(file) {}

  bool next(Triangle& triangle) override;

 private:
  bool take(std::string_view line, Triangle& triangle, bool& whole);
  bool take_opening(Kind kind);
  bool take_corner(std::string_view line, std::size_t index);
  bool end_of_file();
  void damaged(std::string reason) {
    stop_at(ReadStop::Kind::kDamaged, lines_.number(), std::move(reason));
  }

  SceneLines lines_;
  RecentCorners recent_;
  Step step_ = Step::kHeader;
  Triangle building_{};
  // In the header: whether triangle lines came before any declaring block,
  // and the last three lines that were not empty, for a scene of fewer than
  // seven records.
  bool triangle_lines_ = false;
  std::array<Kind, 3> last_{Kind::kEmpty, Kind::kEmpty, Kind::kEmpty};
  bool begun_ = false;
  bool done_ = false;
};

bool SceneSource::next(Triangle& triangle) {
  while (!done_) {
    const SceneLines::Status status = lines_.next();
    if (lines_.number() == 1 && status != SceneLines::Status::kEnd) set_first_line(lines_.text());
    bool whole = false;
    switch (status) {
      case SceneLines::Status::kLine:
        done_ = !take(lines_.text(), triangle, whole);
        break;
      case SceneLines::Status::kUnterminated:
        // Only the last closing line may lack its line end: elsewhere it was cut.
        done_ = true;
        if (step_ == Step::kEnd ||
            (step_ == Step::kEndObject && kind_of(trimmed(lines_.text())) == Kind::kEndObject)) {
          take(lines_.text(), triangle, whole);
        }
        if (!stop()) end_of_file();
        break;
      case SceneLines::Status::kEnd:
        done_ = true;
        end_of_file();
        break;
      case SceneLines::Status::kTooLong:
        done_ = true;
        stop_at(step_ <= Step::kObject ? ReadStop::Kind::kNotAScene : ReadStop::Kind::kDamaged,
                lines_.number(),
                std::string(step_ <= Step::kObject ? "no scene in trivert's layout: " : "") +
                    "the line is longer than any line of a scene");
        break;
      case SceneLines::Status::kReadError:
        done_ = true;
        stop_unreadable(lines_.number(), lines_.error());
        break;
    }
    if (whole) return true;
  }
  return false;
}

// The header's lines, until the declaring block: a line out of that block
// sends the reading back to the header, of which it was a part.
bool SceneSource::take_opening(Kind kind) {
  if (kind == Kind::kEmpty && step_ != Step::kHeader) return true;
  if (step_ == Step::kDeclared && kind == Kind::kObject) {
    step_ = Step::kObject;
  } else if (step_ == Step::kObject && kind == Kind::kUnion) {
    step_ = Step::kFirstCorner;
  } else {
    step_ = kind == Kind::kDeclare ? Step::kDeclared : Step::kHeader;
    triangle_lines_ = triangle_lines_ || kind == Kind::kFirstCorner || kind == Kind::kEndTriangle;
    if (kind != Kind::kEmpty) {
      std::shift_left(last_.begin(), last_.end(), 1);
      last_.back() = kind;
    }
  }
  if (lines_.bytes_taken() > kLongestOpening && step_ <= Step::kObject) {
    stop_at(ReadStop::Kind::kNotAScene, lines_.number(),
            "no scene in trivert's layout: no \"Declare\" block where the header lines end");
    return false;
  }
  return true;
}

bool SceneSource::take(std::string_view line, Triangle& triangle, bool& whole) {
  line = trimmed(line);
  const Kind kind = kind_of(line);
  if (step_ <= Step::kObject) return take_opening(kind);
  if (kind == Kind::kEmpty) return true;
  // Before the first triangle, a line that neither begins one nor ends the
  // union shows that the opening was header text.
  if (!begun_ && step_ == Step::kFirstCorner && kind != Kind::kFirstCorner &&
      kind != Kind::kEndUnion) {
    step_ = Step::kHeader;
    return take_opening(kind);
  }
  begun_ = true;
  const auto moves = [&](Step at, Kind wanted, Step to) {
    if (step_ != at || kind != wanted) return false;
    step_ = to;
    return true;
  };
  switch (step_) {
    case Step::kFirstCorner:
      if (kind == Kind::kFirstCorner) return take_corner(line, 0);
      break;
    case Step::kSecondCorner:
    case Step::kThirdCorner:
      if (kind == Kind::kCorner) {
        return take_corner(line, step_ == Step::kSecondCorner ? 1 : 2);
      }
      if (kind == Kind::kEndTriangle) {
        damaged(step_ == Step::kSecondCorner ? "a triangle with one corner"
                                             : "a triangle with two corners");
        return false;
      }
      break;
    case Step::kEndTriangle:
      if (kind == Kind::kCorner) {
        damaged("a triangle with more than three corners");
        return false;
      }
      break;
    default:
      break;
  }
  if (moves(Step::kEndTriangle, Kind::kEndTriangle, Step::kFirstCorner)) {
    triangle = building_;
    whole = true;
    return true;
  }
  if (moves(Step::kFirstCorner, Kind::kEndUnion, Step::kScale) ||
      moves(Step::kScale, Kind::kScale, Step::kEndObject) ||
      moves(Step::kEndObject, Kind::kEndObject, Step::kEnd)) {
    return true;
  }
  damaged("expected " + std::string(expected_at(step_)));
  return false;
}

// The vertex text between the brackets, read as trivert writes it ("< " X
// "  " Y "  " Z " >"), or failing that as three numbers apart by blanks.
// Only the first corner's line begins with the triangle's word.
bool SceneSource::take_corner(std::string_view line, std::size_t index) {
  if (index == 0) line = trimmed(line.substr(kTriangleWord.size()));
  std::string_view text = line.substr(1, line.size() - 2);
  if (text.starts_with(' ')) text.remove_prefix(1);
  if (text.ends_with(' ')) text.remove_suffix(1);
  Point& corner = building_[index];
  step_ = static_cast<Step>(static_cast<int>(step_) + 1);
  if (const Point* known = recent_.find(text)) {
    corner = *known;
    return true;
  }
  const CornerRead read = read_corner(text);
  if (read.problem.empty()) {
    corner = read.corner;
    recent_.keep(text, corner);
    return true;
  }
  if (read_loose_corner(text, corner)) return true;
  damaged(read.problem);
  return false;
}

// The end of the file: after the closing block, the scene's end; in the
// header, a scene of fewer than seven records or no scene; elsewhere a
// scene cut short.
bool SceneSource::end_of_file() {
  if (step_ == Step::kEnd) return true;
  if (step_ == Step::kDeclared || step_ == Step::kObject) {
    stop_at(ReadStop::Kind::kEndsEarly, lines_.number(),
            "the scene ends early, before its first triangle");
    return false;
  }
  if (step_ == Step::kHeader) {
    constexpr std::array<Kind, 3> kClosing{Kind::kEndUnion, Kind::kScale, Kind::kEndObject};
    if (last_ == kClosing && !triangle_lines_) return true;
    stop_at(ReadStop::Kind::kNotAScene, lines_.number(),
            triangle_lines_
                ? "no scene in trivert's layout: triangle lines, but no \"Declare\" block "
                  "before them"
                : "no scene in trivert's layout: no \"Declare\" block after the header lines");
    return false;
  }
  const bool in_triangle = step_ >= Step::kSecondCorner && step_ <= Step::kEndTriangle;
  stop_at(ReadStop::Kind::kEndsEarly, lines_.number(),
          std::string("the scene ends early, ") + (in_triangle ? "inside a triangle"
                                                   : step_ == Step::kFirstCorner
                                                       ? "before its closing block"
                                                       : "inside its closing block"));
  return false;
}

}  // namespace

void TriangleSource::stop_unreadable(std::size_t line, PlatformError error) {
  stop_at(ReadStop::Kind::kUnreadable, line,
          "the file could not be read further: " + refusal_text(FileOperation::kReadBlock, error));
}

SourceFormat format_of(std::string_view name) {
  const std::size_t point = name.rfind('.');
  if (point == std::string_view::npos) return SourceFormat::kScene;
  std::string extension;
  for (char c : name.substr(point + 1)) {
    extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (extension == "obj") return SourceFormat::kObj;
  if (extension == "stl") return SourceFormat::kStl;
  return SourceFormat::kScene;
}

std::unique_ptr<TriangleSource> scene_source(File& file) {
  return std::make_unique<SceneSource>(file);
}

std::unique_ptr<TriangleSource> source_for(SourceFormat format, File& file) {
  switch (format) {
    case SourceFormat::kObj:
      return obj_source(file);
    case SourceFormat::kStl:
      return stl_source(file);
    case SourceFormat::kScene:
      break;
  }
  return scene_source(file);
}

}  // namespace trivert
