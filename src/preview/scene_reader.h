#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "preview/corner_text.h"
#include "preview/scene_lines.h"

namespace trivert {

// Why reading a scene file stopped before its end, and at which line
// (counted from 1).
struct ReadStop {
  enum class Kind {
    kNotAScene,   // no scene in trivert's layout: nothing of it can be drawn
    kEndsEarly,   // cut short, as a full disk leaves it
    kDamaged,     // a line out of the layout after the scene began
    kUnreadable,  // the platform refused a read
  };
  Kind kind;
  std::size_t line;
  std::string reason;

  bool operator==(const ReadStop&) const = default;
};

// Reads a scene file in the layout trivert writes, one triangle at a time:
// the seven header lines (copied records, which may hold anything, line ends
// too), the declaring block of any object name, five-line triangle blocks
// and the closing block; or, for an input of fewer than seven records, those
// lines and the closing block alone. Keeps nothing of the triangles it has
// handed out. Raises nothing: where reading stops, stop() tells why.
class SceneReader {
 public:
  explicit SceneReader(File& file);

  // Reads up to the first triangle block. False when the file is no scene
  // (stop() then says why); true otherwise, even when it stopped already.
  bool read_opening();
  // The next whole triangle; false at the end of the scene or where reading
  // stopped.
  bool next(Triangle& triangle);

  const std::optional<ReadStop>& stop() const { return stop_; }
  // The first line of the file, cut to at most kShownHeader bytes.
  const std::string& first_line() const { return first_line_; }

  static constexpr std::size_t kShownHeader = 120;

  // What a line of the scene layout is, told by its text alone.
  enum class Kind {
    kEmpty,
    kSeparator,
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
  static Kind kind_of(std::string_view line);

 private:
  void stop_at(ReadStop::Kind kind, std::string reason);
  void stop_on(SceneLines::Status status);
  bool open_at_end(bool unterminated);
  bool take_corner(std::size_t index);
  bool take_line_ahead(Kind& kind);
  bool take_corner_ahead(std::string_view start);
  bool take_line(std::string_view line, Kind& kind);
  void refuse(std::string_view line);
  void push_recent(Kind kind);
  bool recent_end_with(std::span<const Kind> kinds) const;

  SceneLines lines_;
  RecentCorners recent_corners_;
  std::optional<ReadStop> stop_;
  std::string first_line_;
  std::array<Kind, 7> recent_{};
  std::size_t seen_ = 0;
  Triangle triangle_{};
  int step_ = 0;
  bool done_ = false;
};

}  // namespace trivert
