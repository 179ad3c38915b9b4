#include "scene/scene_writer.h"

#include <algorithm>
#include <array>

namespace trivert {

namespace {

constexpr std::array<std::string_view, 6> kSceneHeader{
    "", "Declare Name =                /* Declare Object */", "", "  Object", "", "    Union",
};

constexpr std::array<std::string_view, 7> kClosingBlock{
    "   ", "    End_Union", "   ", "    Scale < 1.00 1.00 1.00 >", "", "  End_Object", "",
};

// A triangle block is five lines around its three corners; the fixed text
// between the corners goes out in four pieces. The corner lines put the
// opening bracket in column 19 and the vertex text in column 21.
constexpr std::string_view kBeforeFirstCorner = "   \r\n      Triangle    < ";
constexpr std::string_view kBetweenCorners = " >\r\n                  < ";
constexpr std::string_view kAfterLastCorner = " >\r\n      End_Triangle\r\n";

constexpr std::size_t kTriangleFixedSize =
    kBeforeFirstCorner.size() + 2 * kBetweenCorners.size() + kAfterLastCorner.size();

char* put(std::string_view text, char* at) { return std::copy(text.begin(), text.end(), at); }

void write_line(OutputChannel& channel, std::string_view text) {
  channel.write_text(text);
  channel.end_line();
}

template <std::size_t N>
void write_block(OutputChannel& channel, const std::array<std::string_view, N>& lines) {
  for (std::string_view line : lines) write_line(channel, line);
}

}  // namespace

SceneWriter::SceneWriter(Platform& platform, const RecordReader& input)
    : input_(input), channel_(platform) {}

void SceneWriter::create(const std::string& name) { channel_.open_replacing(name, input_); }

void SceneWriter::copy_header_record(std::string_view text) { write_line(channel_, text); }

void SceneWriter::write_scene_header() { write_block(channel_, kSceneHeader); }

void SceneWriter::write_triangle(std::string_view a, std::string_view b, std::string_view c) {
  // Most blocks fit the room left in the buffer and are laid there directly.
  if (char* at = channel_.room_for(kTriangleFixedSize + a.size() + b.size() + c.size())) {
    at = put(kBeforeFirstCorner, at);
    at = put(a, at);
    at = put(kBetweenCorners, at);
    at = put(b, at);
    at = put(kBetweenCorners, at);
    at = put(c, at);
    put(kAfterLastCorner, at);
    return;
  }
  channel_.write_text(kBeforeFirstCorner);
  channel_.write_text(a);
  channel_.write_text(kBetweenCorners);
  channel_.write_text(b);
  channel_.write_text(kBetweenCorners);
  channel_.write_text(c);
  channel_.write_text(kAfterLastCorner);
}

void SceneWriter::write_closing_block() { write_block(channel_, kClosingBlock); }

void SceneWriter::close() { channel_.close(); }

bool SceneWriter::is_open() const { return channel_.is_open(); }

}  // namespace trivert
