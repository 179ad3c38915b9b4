#include "scene/scene_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "input/coordinate_text.h"
#include "scene/scene_layout.h"

namespace trivert {

namespace {

using namespace scene_layout;

// Parts joined at compile time into one text, kept in static storage.
template <std::size_t kSize>
struct Joined {
  char text[kSize];
  constexpr std::string_view view() const { return {text, kSize}; }
};

template <const std::string_view&... kParts>
constexpr auto join() {
  Joined<(kParts.size() + ...)> joined{};
  std::size_t at = 0;
  for (std::string_view part : {kParts...}) {
    for (char c : part) joined.text[at++] = c;
  }
  return joined;
}

// A triangle block is five lines around its three corners; the fixed text
// between the corners goes out in four pieces. The corner lines put the
// opening bracket in column 19 and the vertex text in column 21.
constexpr auto kBeforeFirstCornerText = join<kSeparator, kLineEnd, kFirstCornerStart>();
constexpr auto kBetweenCornersText = join<kCornerEnd, kLineEnd, kCornerStart>();
constexpr auto kAfterLastCornerText = join<kCornerEnd, kLineEnd, kEndTriangle, kLineEnd>();
constexpr std::string_view kBeforeFirstCorner = kBeforeFirstCornerText.view();
constexpr std::string_view kBetweenCorners = kBetweenCornersText.view();
constexpr std::string_view kAfterLastCorner = kAfterLastCornerText.view();

constexpr std::size_t kTriangleFixedSize =
    kBeforeFirstCorner.size() + 2 * kBetweenCorners.size() + kAfterLastCorner.size();

// The block of nearly every triangle: three fitted corners.
constexpr std::size_t kFittedBlockSize = kTriangleFixedSize + 3 * kFittedVertexSize;

// Copies a corner; with kSize set the corner is that long, so the copy has a
// size known at compile time and becomes a few moves instead of a call.
template <std::size_t kSize>
char* put(std::string_view text, char* at) {
  if constexpr (kSize == 0) {
    return std::copy(text.begin(), text.end(), at);
  } else {
    std::memcpy(at, text.data(), kSize);
    return at + kSize;
  }
}

// Lays one whole block at `at`.
template <std::size_t kCornerSize>
void lay_block(char* at, std::string_view a, std::string_view b, std::string_view c) {
  at = put<0>(kBeforeFirstCorner, at);
  at = put<kCornerSize>(a, at);
  at = put<0>(kBetweenCorners, at);
  at = put<kCornerSize>(b, at);
  at = put<0>(kBetweenCorners, at);
  at = put<kCornerSize>(c, at);
  put<0>(kAfterLastCorner, at);
}

void write_line(OutputChannel& channel, std::string_view text) {
  channel.write_text(text);
  channel.end_line();
}

template <std::size_t N>
void write_block(OutputChannel& channel, const std::array<std::string_view, N>& lines) {
  for (std::string_view line : lines) write_line(channel, line);
}

}  // namespace

SceneWriter::SceneWriter(Platform& platform, const RecordSource& input)
    : input_(input), channel_(platform) {}

void SceneWriter::create(const std::string& name) { channel_.open_replacing(name, input_); }

void SceneWriter::create_as_given(const std::string& path) { channel_.open_as_given(path, input_); }

void SceneWriter::copy_header_record(std::string_view text) { write_line(channel_, text); }

void SceneWriter::write_scene_header() {
  write_block(channel_, kBeforeDeclaring);
  channel_.write_text(kDeclare);
  channel_.write_text(object_name_);
  write_line(channel_, kAfterObjectName);
  write_block(channel_, kAfterDeclaring);
}

void SceneWriter::write_triangle(std::string_view a, std::string_view b, std::string_view c) {
  // Most blocks fit the room left in the buffer and are laid there directly;
  // a common block that does not is laid aside and written in one go.
  if (a.size() == kFittedVertexSize && b.size() == kFittedVertexSize &&
      c.size() == kFittedVertexSize) {
    if (char* at = channel_.room_for(kFittedBlockSize)) {
      return lay_block<kFittedVertexSize>(at, a, b, c);
    }
    std::array<char, kFittedBlockSize> block;
    lay_block<kFittedVertexSize>(block.data(), a, b, c);
    return channel_.write_text({block.data(), block.size()});
  }
  if (char* at = channel_.room_for(kTriangleFixedSize + a.size() + b.size() + c.size())) {
    return lay_block<0>(at, a, b, c);
  }
  for (std::string_view piece :
       {kBeforeFirstCorner, a, kBetweenCorners, b, kBetweenCorners, c, kAfterLastCorner}) {
    channel_.write_text(piece);
  }
}

void SceneWriter::write_closing_block() { write_block(channel_, kClosingBlock); }

void SceneWriter::close() { channel_.close(); }

bool SceneWriter::is_open() const { return channel_.is_open(); }

}  // namespace trivert
