// The OBJ and STL sources of scene_reader.h.
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "preview/preview_text.h"
#include "preview/scene_lines.h"
#include "preview/scene_reader.h"
#include "scene/stl_writer.h"

namespace trivert {
namespace {

// The blank-separated words of a line, into `words`, which one vector serves
// for every line.
void words_of(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && is_blank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !is_blank(line[at])) ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
}

template <typename Number>
bool read_whole(std::string_view text, Number& value) {
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return read.ec == std::errc() && read.ptr == text.data() + text.size();
}

class ObjSource : public TriangleSource {
 public:
  explicit ObjSource(File& file) : lines_(file) {}

  // A face read_line() takes has three corners or more, and none given yet.
  bool next(Triangle& triangle) override {
    if (pending_ + 2 >= face_.size() && !read_line()) return false;
    triangle = {vertices_[face_[0]], vertices_[face_[pending_ + 1]],
                vertices_[face_[pending_ + 2]]};
    ++pending_;
    return true;
  }

 private:
  // Reads lines up to the next face; false at the end or where reading stopped.
  bool read_line();
  bool take_vertex(const std::vector<std::string_view>& words);
  bool take_face(const std::vector<std::string_view>& words);
  void damaged(std::string reason) {
    stop_at(ReadStop::Kind::kDamaged, lines_.number(), std::move(reason));
  }

  SceneLines lines_;
  std::vector<Point> vertices_;
  std::vector<std::size_t> face_;
  std::vector<std::string_view> words_;
  std::size_t pending_ = 0;
  bool done_ = false;
};

bool ObjSource::read_line() {
  while (!done_) {
    const SceneLines::Status status = lines_.next();
    if (status == SceneLines::Status::kEnd) break;
    if (status == SceneLines::Status::kTooLong) {
      damaged("the line is too long");
      break;
    }
    if (status == SceneLines::Status::kReadError) {
      stop_unreadable(lines_.number(), lines_.error());
      break;
    }
    done_ = status == SceneLines::Status::kUnterminated;
    if (lines_.number() == 1) set_first_line(lines_.text());
    words_of(lines_.text(), words_);
    const std::vector<std::string_view>& words = words_;
    if (words.empty()) continue;
    if (words[0] == "v" && !take_vertex(words)) break;
    if (words[0] == "f") {
      if (!take_face(words)) break;
      return true;
    }
  }
  done_ = true;
  return false;
}

bool ObjSource::take_vertex(const std::vector<std::string_view>& words) {
  Point point{};
  if (words.size() < 4 || words.size() > 5) {
    damaged("a vertex line holds three coordinates");
    return false;
  }
  for (std::size_t axis = 0; axis < 3; ++axis) {
    if (!read_whole(words[axis + 1], point[axis]) || !std::isfinite(point[axis])) {
      damaged("a coordinate of the vertex is no number");
      return false;
    }
  }
  vertices_.push_back(point);
  return true;
}

// The vertex numbers of a face, each before its first "/".
bool ObjSource::take_face(const std::vector<std::string_view>& words) {
  face_.clear();
  pending_ = 0;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string_view number = words[i].substr(0, words[i].find('/'));
    long long index = 0;
    const auto count = static_cast<long long>(vertices_.size());
    if (!read_whole(number, index) || index == 0 || index > count || index < -count) {
      damaged("a face names a vertex that is not there");
      return false;
    }
    face_.push_back(static_cast<std::size_t>(index > 0 ? index - 1 : count + index));
  }
  if (face_.size() < 3) {
    damaged("a face of fewer than three corners");
    return false;
  }
  return true;
}

constexpr std::size_t kStlHeader = StlWriter::kHeaderSize;
constexpr std::size_t kStlTriangle = StlWriter::kTriangleSize;
constexpr std::size_t kStlBatch = 4096;

class StlSource : public TriangleSource {
 public:
  explicit StlSource(File& file) : file_(file), block_(kStlBatch * kStlTriangle) {}

  bool next(Triangle& triangle) override;

 private:
  // Fills the block with up to `size` bytes; how many it got.
  std::size_t fill(std::size_t size);
  bool open();

  File& file_;
  std::vector<char> block_;
  std::size_t at_ = 0;
  std::size_t filled_ = 0;
  std::uint32_t count_ = 0;
  std::uint32_t given_ = 0;
  bool opened_ = false;
  bool done_ = false;
};

std::size_t StlSource::fill(std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const Transfer moved = file_.read(block_.data() + got, size - got);
    if (moved.error != PlatformError::kNone) {
      stop_unreadable(given_ + 1, moved.error);
      done_ = true;
      return got;
    }
    if (moved.count == 0) break;
    got += moved.count;
  }
  at_ = 0;
  filled_ = got;
  return got;
}

float little_endian_float(const char* at) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(at[i])) << (8 * i);
  }
  return std::bit_cast<float>(bits);
}

bool StlSource::open() {
  opened_ = true;
  if (fill(kStlHeader + 4) < kStlHeader + 4) {
    if (!stop()) stop_at(ReadStop::Kind::kNotAScene, 0, "no binary STL: shorter than its header");
    return false;
  }
  const std::string_view header(block_.data(), kStlHeader);
  set_first_line(printable_text(header.substr(0, header.find('\0')), kShownHeader));
  count_ = std::bit_cast<std::uint32_t>(little_endian_float(block_.data() + kStlHeader));
  at_ = filled_;
  return true;
}

bool StlSource::next(Triangle& triangle) {
  if (done_ || (!opened_ && !open())) return done_ = true, false;
  if (given_ == count_) {
    done_ = true;
    if (filled_ > at_ || fill(1) > 0) {
      stop_at(ReadStop::Kind::kDamaged, given_, "bytes after the STL's last triangle");
    }
    return false;
  }
  if (at_ + kStlTriangle > filled_ &&
      fill(std::min<std::size_t>(count_ - given_, kStlBatch) * kStlTriangle) < kStlTriangle) {
    done_ = true;
    if (!stop()) {
      stop_at(ReadStop::Kind::kEndsEarly, given_ + 1,
              "the STL ends early, after " + std::to_string(given_) + " of its " +
                  std::to_string(count_) + " triangles");
    }
    return false;
  }
  const char* at = block_.data() + at_ + 12;  // past the normal
  for (std::size_t corner = 0; corner < 3; ++corner) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      triangle[corner][axis] = little_endian_float(at + 12 * corner + 4 * axis);
      if (!std::isfinite(triangle[corner][axis])) {
        stop_at(ReadStop::Kind::kDamaged, given_ + 1, "a corner that is no finite number");
        return done_ = true, false;
      }
    }
  }
  at_ += kStlTriangle;
  ++given_;
  return true;
}

}  // namespace

std::unique_ptr<TriangleSource> obj_source(File& file) { return std::make_unique<ObjSource>(file); }

std::unique_ptr<TriangleSource> stl_source(File& file) { return std::make_unique<StlSource>(file); }

}  // namespace trivert
