#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "preview/corner_text.h"

namespace trivert {

// Why reading a file stopped before its end, and at which line (counted
// from 1; for a binary STL the triangle's number).
struct ReadStop {
  enum class Kind {
    kNotAScene,   // nothing in it is laid out as trivert writes it: nothing can be drawn
    kEndsEarly,   // cut short, as a full disk leaves it
    kDamaged,     // a line out of the layout after the triangles began
    kUnreadable,  // the platform refused a read
  };
  Kind kind;
  std::size_t line;
  std::string reason;

  bool operator==(const ReadStop&) const = default;
};

// The triangles of a file, one at a time, in the order it holds them.
// Raises nothing but std::bad_alloc: where reading stops, stop() tells why.
class TriangleSource {
 public:
  virtual ~TriangleSource() = default;

  // The next whole triangle; false at the end or where reading stopped.
  virtual bool next(Triangle& triangle) = 0;

  const std::optional<ReadStop>& stop() const { return stop_; }
  // The first line of the file (a scene's first header record, an OBJ's
  // first comment, an STL's header), cut to at most kShownHeader bytes.
  const std::string& first_line() const { return first_line_; }

  static constexpr std::size_t kShownHeader = 120;

 protected:
  void stop_at(ReadStop::Kind kind, std::size_t line, std::string reason) {
    stop_ = ReadStop{kind, line, std::move(reason)};
  }
  // The stop where the platform refused a read, worded alike in every layout.
  void stop_unreadable(std::size_t line, PlatformError error);
  void set_first_line(std::string_view line) {
    first_line_ = std::string(line.substr(0, kShownHeader));
  }

 private:
  std::optional<ReadStop> stop_;
  std::string first_line_;
};

// The layouts the preview reads, told by the file name's extension (".obj",
// ".stl", in any case; any other name is a scene).
enum class SourceFormat { kScene, kObj, kStl };
SourceFormat format_of(std::string_view name);

// A scene file as trivert writes it in every mode, and as an editor may
// leave it: the header lines (copied records: anything), the declaring
// line of any object name, "Object", "Union", triangle blocks of three
// corner lines, and the closing block; blanks and tabs around any line,
// empty lines anywhere after the declaring line. A scene of fewer than
// seven records is its header lines and the closing block alone. A file
// with no declaring line, or one whose triangle lines come before any, is
// no scene (ReadStop::Kind::kNotAScene, before any triangle is given).
std::unique_ptr<TriangleSource> scene_source(File& file);

// A Wavefront OBJ: "v X Y Z" lines and "f" lines of three or more vertex
// numbers (1-based, or negative from the last vertex; "/" parts ignored),
// a face of more corners given as a fan; other lines are passed over. Holds
// the vertices read so far (24 bytes each), as faces may name any of them.
std::unique_ptr<TriangleSource> obj_source(File& file);

// A binary STL: an 80-byte header, the triangle count, then 50 bytes a
// triangle; the count must match what follows.
std::unique_ptr<TriangleSource> stl_source(File& file);

std::unique_ptr<TriangleSource> source_for(SourceFormat format, File& file);

}  // namespace trivert
