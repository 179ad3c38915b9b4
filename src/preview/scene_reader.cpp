#include "preview/scene_reader.h"

#include <algorithm>
#include <utility>

#include "input/coordinate_text.h"
#include "numbers/text_word.h"
#include "preview/preview_text.h"
#include "scene/scene_layout.h"

namespace trivert {
namespace {

using Kind = SceneReader::Kind;

using scene_layout::kCornerEnd;
using scene_layout::kCornerStart;
using scene_layout::kFirstCornerStart;

// How a line of each kind is told: a whole fixed line, the start of a
// corner line, the declaring line, or none of these.
enum class Rule { kWhole, kStart, kDeclaring, kNone };

struct LineShape {
  Kind kind;
  Rule rule;
  std::string_view text;
};

// Every kind, in the order of Kind. No two kinds share a line: no fixed line
// starts like a corner line or a declaring one, so the order of asking does
// not matter.
constexpr std::array<LineShape, 12> kShapes{{
    {Kind::kEmpty, Rule::kWhole, ""},
    {Kind::kSeparator, Rule::kWhole, scene_layout::kSeparator},
    {Kind::kDeclare, Rule::kDeclaring, {}},
    {Kind::kObject, Rule::kWhole, scene_layout::kObject},
    {Kind::kUnion, Rule::kWhole, scene_layout::kUnion},
    {Kind::kFirstCorner, Rule::kStart, kFirstCornerStart},
    {Kind::kCorner, Rule::kStart, kCornerStart},
    {Kind::kEndTriangle, Rule::kWhole, scene_layout::kEndTriangle},
    {Kind::kEndUnion, Rule::kWhole, scene_layout::kEndUnion},
    {Kind::kScale, Rule::kWhole, scene_layout::kScale},
    {Kind::kEndObject, Rule::kWhole, scene_layout::kEndObject},
    {Kind::kOther, Rule::kNone, {}},
}};
static_assert([] {
  for (std::size_t i = 0; i < kShapes.size(); ++i) {
    if (static_cast<std::size_t>(kShapes[i].kind) != i) return false;
  }
  return true;
}());

// The block that declares the object, after the header lines.
constexpr std::array<Kind, 6> kOpening{Kind::kEmpty,  Kind::kDeclare, Kind::kEmpty,
                                       Kind::kObject, Kind::kEmpty,   Kind::kUnion};
// The whole closing block; a scene of fewer than seven records is its header
// lines and this.
constexpr std::array<Kind, 7> kClosing{Kind::kSeparator, Kind::kEndUnion, Kind::kSeparator,
                                       Kind::kScale,     Kind::kEmpty,    Kind::kEndObject,
                                       Kind::kEmpty};
constexpr std::size_t kHeaderLines = 7;

// Seven records of the longest length, each with its line end: no header of
// a scene is longer, so a file that has declared nothing by then is no scene.
constexpr std::size_t kLongestHeader = kHeaderLines * (32766 + 2);
// The header and the declaring block behind it, whose object name may be as
// long as a line.
constexpr std::size_t kLongestOpening = kLongestHeader + SceneLines::kLongestLine + 64;

// The declaring line for any object name, and any number of blanks before
// the comment, as an edited scene may have.
bool is_declaring(std::string_view line) {
  constexpr std::string_view kDeclare = scene_layout::kDeclare;
  constexpr std::string_view kComment = "/* Declare Object */";
  static_assert(scene_layout::kAfterObjectName.ends_with(kComment));
  if (!line.starts_with(kDeclare) || !line.ends_with(kComment)) return false;
  line = line.substr(kDeclare.size(), line.size() - kDeclare.size() - kComment.size());
  const std::size_t equals = line.find(" =");
  if (equals == std::string_view::npos || !scene_layout::is_object_name(line.substr(0, equals))) {
    return false;
  }
  const std::string_view gap = line.substr(equals + 2);
  return !gap.empty() && std::all_of(gap.begin(), gap.end(), [](char c) { return c == ' '; });
}

// The steps of the triangle blocks and the closing block, and the lines that
// move from one to the next.
namespace step {
constexpr int kSeparator = 0;
constexpr int kFirstCorner = 1;
constexpr int kSecondCorner = 2;
constexpr int kThirdCorner = 3;
constexpr int kEndTriangle = 4;
constexpr int kClosing = 5;  // the closing block after "    End_Union"
constexpr int kEnd = 10;     // the last line is read; only the end may follow
}  // namespace step

// A line a step accepts, and the step it leads to.
struct Move {
  Kind kind = Kind::kOther;
  int to = -1;  // -1: no such move
};

// The lines each step accepts (at most two), by step.
constexpr std::array<std::array<Move, 2>, 11> kMoves{{
    {{{Kind::kSeparator, step::kFirstCorner}}},
    {{{Kind::kFirstCorner, step::kSecondCorner}, {Kind::kEndUnion, step::kClosing}}},
    {{{Kind::kCorner, step::kThirdCorner}}},
    {{{Kind::kCorner, step::kEndTriangle}}},
    {{{Kind::kEndTriangle, step::kSeparator}}},
    {{{Kind::kSeparator, step::kClosing + 1}}},
    {{{Kind::kScale, step::kClosing + 2}}},
    {{{Kind::kEmpty, step::kClosing + 3}}},
    {{{Kind::kEndObject, step::kClosing + 4}}},
    {{{Kind::kEmpty, step::kEnd}}},
    {},  // after the last line only the end may follow
}};

// The first move of each step that takes a fixed line or a corner line,
// with its shape's text, picked from the moves once: the line a step can
// take straight from the block, the fixed one whole, the corner one by its
// start.
struct QuickMove {
  Move move;
  std::string_view text;
  bool corner = false;
};
constexpr std::array<QuickMove, kMoves.size()> kQuickMoves = [] {
  std::array<QuickMove, kMoves.size()> found{};
  for (std::size_t at = 0; at < kMoves.size(); ++at) {
    for (const Move& move : kMoves[at]) {
      const LineShape& shape = kShapes[static_cast<std::size_t>(move.kind)];
      const bool quick = shape.rule == Rule::kWhole || shape.rule == Rule::kStart;
      if (found[at].move.to < 0 && move.to >= 0 && quick) {
        found[at] = {move, shape.text, shape.rule == Rule::kStart};
      }
    }
  }
  return found;
}();

// What each step expects, for the line that names a damaged scene.
constexpr std::array<std::string_view, 11> kExpected{
    "a line of three blanks before the next triangle or the closing block",
    "the first corner of a triangle or \"    End_Union\"",
    "the second corner of a triangle",
    "the third corner of a triangle",
    "\"      End_Triangle\"",
    "a line of three blanks in the closing block",
    "\"    Scale < 1.00 1.00 1.00 >\"",
    "an empty line in the closing block",
    "\"  End_Object\"",
    "the empty last line",
    "the end of the file after the closing block",
};

inline bool has_shape(std::string_view line, const LineShape& shape) {
  switch (shape.rule) {
    case Rule::kWhole:
      return same_text(line, shape.text);
    case Rule::kStart:
      return line.size() >= shape.text.size() &&
             same_text(line.substr(0, shape.text.size()), shape.text);
    case Rule::kDeclaring:
      return is_declaring(line);
    case Rule::kNone:
      break;
  }
  return false;
}

std::string where_it_ends(int at) {
  if (at >= step::kSecondCorner && at <= step::kEndTriangle) return "inside a triangle";
  if (at < step::kClosing) return "before its closing block";
  return "inside its closing block";
}

}  // namespace

SceneReader::SceneReader(File& file) : lines_(file) {}

Kind SceneReader::kind_of(std::string_view line) {
  const auto shape = std::find_if(kShapes.begin(), kShapes.end(),
                                  [&](const LineShape& s) { return has_shape(line, s); });
  return shape != kShapes.end() ? shape->kind : Kind::kOther;
}

void SceneReader::stop_at(ReadStop::Kind kind, std::string reason) {
  stop_ = ReadStop{kind, lines_.number(), std::move(reason)};
  done_ = true;
}

void SceneReader::push_recent(Kind kind) {
  std::shift_left(recent_.begin(), recent_.end(), 1);
  recent_.back() = kind;
  ++seen_;
}

bool SceneReader::recent_end_with(std::span<const Kind> kinds) const {
  return seen_ >= kinds.size() &&
         std::equal(kinds.begin(), kinds.end(), recent_.end() - kinds.size());
}

// The file ended before the declaring block was complete: a scene of fewer
// than seven records, one cut short in its declaring block, or no scene.
bool SceneReader::open_at_end(bool unterminated) {
  if (!unterminated && recent_end_with(kClosing)) {
    done_ = true;
    return true;
  }
  for (std::size_t size = kOpening.size() - 1; size >= 2; --size) {
    if (seen_ >= kHeaderLines + size &&
        recent_end_with(std::span<const Kind>(kOpening.data(), size))) {
      stop_at(ReadStop::Kind::kEndsEarly, "the scene ends early, before its first triangle");
      return true;
    }
  }
  stop_at(ReadStop::Kind::kNotAScene,
          "no scene in trivert's layout: no \"Declare\" block after the header lines");
  return false;
}

void SceneReader::stop_on(SceneLines::Status status) {
  switch (status) {
    case SceneLines::Status::kTooLong:
      return stop_at(ReadStop::Kind::kDamaged, "the line is longer than any line of a scene");
    case SceneLines::Status::kReadError:
      return stop_at(ReadStop::Kind::kUnreadable,
                     "the file could not be read further: " +
                         refusal_text(FileOperation::kReadBlock, lines_.error()));
    default:
      return stop_at(ReadStop::Kind::kEndsEarly, "the scene ends early, " + where_it_ends(step_));
  }
}

bool SceneReader::read_opening() {
  for (;;) {
    const SceneLines::Status status = lines_.next();
    if (status == SceneLines::Status::kEnd || status == SceneLines::Status::kUnterminated) {
      return open_at_end(status == SceneLines::Status::kUnterminated);
    }
    if (status == SceneLines::Status::kTooLong) {
      stop_at(ReadStop::Kind::kNotAScene,
              "no scene in trivert's layout: the line is longer than any line of a scene");
      return false;
    }
    if (status == SceneLines::Status::kReadError) {
      stop_on(status);
      return false;
    }
    if (lines_.number() == 1) first_line_ = lines_.text().substr(0, kShownHeader);
    push_recent(kind_of(lines_.text()));
    if (seen_ >= kHeaderLines + kOpening.size() && recent_end_with(kOpening)) return true;
    if (lines_.bytes_taken() > kLongestOpening) {
      stop_at(ReadStop::Kind::kNotAScene,
              "no scene in trivert's layout: no \"Declare\" block where the header lines end");
      return false;
    }
  }
}

bool SceneReader::take_corner(std::size_t index) {
  const std::string_view line = lines_.text();
  const std::size_t start = index == 0 ? kFirstCornerStart.size() : kCornerStart.size();
  if (!line.ends_with(kCornerEnd) || line.size() < start + kCornerEnd.size()) {
    stop_at(ReadStop::Kind::kDamaged, "the corner line does not end with \" >\"");
    return false;
  }
  const std::string_view text = line.substr(start, line.size() - start - kCornerEnd.size());
  if (const Point* known = recent_corners_.find(text)) {
    triangle_[index] = *known;
    return true;
  }
  const CornerRead read = read_corner(text);
  if (!read.problem.empty()) {
    stop_at(ReadStop::Kind::kDamaged, read.problem);
    return false;
  }
  triangle_[index] = read.corner;
  recent_corners_.keep(text, read.corner);
  return true;
}

// Moves one step on; false when the line does not belong there. Only the
// kinds the step accepts are asked of the line; a line of none of them is
// told by its kind, for the reason.
bool SceneReader::take_line(std::string_view line, Kind& kind) {
  const std::array<Move, 2>& moves = kMoves[static_cast<std::size_t>(step_)];
  const auto move = std::find_if(moves.begin(), moves.end(), [&](const Move& m) {
    return m.to >= 0 && has_shape(line, kShapes[static_cast<std::size_t>(m.kind)]);
  });
  if (move == moves.end()) {
    refuse(line);
    return false;
  }
  kind = move->kind;
  const bool corner = kind == Kind::kFirstCorner || kind == Kind::kCorner;
  if (corner && !take_corner(static_cast<std::size_t>(step_ - step::kFirstCorner))) return false;
  step_ = move->to;
  return true;
}

// Stops at a line the step does not accept, saying what was expected.
void SceneReader::refuse(std::string_view line) {
  const Kind kind = kind_of(line);
  std::string reason = "expected " + std::string(kExpected[static_cast<std::size_t>(step_)]);
  if (step_ == step::kThirdCorner && kind == Kind::kEndTriangle) {
    reason = "a triangle with two corners";
  } else if (step_ == step::kEndTriangle && kind == Kind::kCorner) {
    reason = "a triangle with more than three corners";
  }
  stop_at(ReadStop::Kind::kDamaged, std::move(reason));
}

// The line the step takes straight from the block, when it lies whole
// there: the same as the general way finds, quicker, without searching for
// the line's end. Most lines of the triangle blocks are taken so.
bool SceneReader::take_line_ahead(Kind& kind) {
  const QuickMove& quick = kQuickMoves[static_cast<std::size_t>(step_)];
  if (quick.move.to < 0 ||
      !(quick.corner ? take_corner_ahead(quick.text) : lines_.next_is(quick.text))) {
    return false;
  }
  kind = quick.move.kind;
  step_ = quick.move.to;
  return true;
}

// Both starts of a corner line are of one size, so that comparing one needs
// no loop.
constexpr std::size_t kStartSize = kCornerStart.size();
static_assert(kFirstCornerStart.size() == kStartSize);

// A corner line of this start: its vertex text is one of the recent ones,
// read again from none of its bytes, or one that read_plain_corner reads in
// one pass, kept then for the lines to come. Either holds no line feed, so
// the line ends where the general way ends it, right after " >".
bool SceneReader::take_corner_ahead(std::string_view start) {
  const std::string_view ahead = lines_.ahead();
  if (ahead.size() < kStartSize + kTextWordSize ||
      !same_text({ahead.data(), kStartSize}, {start.data(), kStartSize})) {
    return false;
  }
  const std::string_view rest = ahead.substr(kStartSize);
  const auto ends_after = [&](std::size_t vertex) {
    return rest.substr(vertex).starts_with(kCornerEnd) &&
           lines_.take_ahead(kStartSize + vertex + kCornerEnd.size());
  };
  Point& point = triangle_[static_cast<std::size_t>(step_ - step::kFirstCorner)];
  const Point* known =
      recent_corners_.find_by(text_word(rest.data()), [&](std::string_view vertex) {
        // Nearly every vertex text is of the fitted size, compared without a loop.
        constexpr std::size_t kFitted = kFittedVertexSize;
        const bool same =
            vertex.size() == kFitted && rest.size() > kFitted
                ? same_text({rest.data(), kFitted}, {vertex.data(), kFitted})
                : rest.size() > vertex.size() && same_text(rest.substr(0, vertex.size()), vertex);
        return same && ends_after(vertex.size());
      });
  if (known != nullptr) {
    point = *known;
    return true;
  }
  Point read;
  const std::size_t size = read_plain_corner(rest, read);
  if (size == 0 || !ends_after(size)) return false;
  recent_corners_.keep(rest.substr(0, size), read);
  point = read;
  return true;
}

[[gnu::flatten]] bool SceneReader::next(Triangle& triangle) {
  while (!done_) {
    Kind kind = Kind::kOther;
    if (!take_line_ahead(kind)) {
      const SceneLines::Status status = lines_.next();
      if (status == SceneLines::Status::kEnd && step_ == step::kEnd) {
        done_ = true;
        break;
      }
      if (status != SceneLines::Status::kLine) {
        stop_on(status);
        break;
      }
      if (!take_line(lines_.text(), kind)) break;
    }
    if (kind == Kind::kEndTriangle) {
      triangle = triangle_;
      return true;
    }
  }
  return false;
}

}  // namespace trivert
