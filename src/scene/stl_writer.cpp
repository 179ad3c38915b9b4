#include "scene/stl_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "failures/run_failure.h"
#include "scene/scene_places.h"

namespace trivert {
namespace {

constexpr std::size_t kCountSize = 4;

char* put_u32(char* at, std::uint32_t value) {
  for (int byte = 0; byte < 4; ++byte) *at++ = static_cast<char>(value >> (8 * byte));
  return at;
}

char* put_point(char* at, const std::array<float, 3>& point) {
  for (const float value : point) at = put_u32(at, std::bit_cast<std::uint32_t>(value));
  return at;
}

// The unit normal by the right-hand rule, formed in 64-bit reals: the
// products of single differences are exact there or nearly, so a triangle
// whose corners lie on a line gets a zero normal rather than noise.
std::array<float, 3> unit_normal(const std::array<float, 3>& a, const std::array<float, 3>& b,
                                 const std::array<float, 3>& c) {
  std::array<double, 3> u{};
  std::array<double, 3> v{};
  for (std::size_t i = 0; i < 3; ++i) {
    u[i] = double{b[i]} - double{a[i]};
    v[i] = double{c[i]} - double{a[i]};
  }
  const std::array<double, 3> n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                u[0] * v[1] - u[1] * v[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0.0) || !std::isfinite(length)) return {};
  return {static_cast<float>(n[0] / length), static_cast<float>(n[1] / length),
          static_cast<float>(n[2] / length)};
}

bool begins_solid(std::string_view name) {
  constexpr std::string_view kSolid = "solid";
  if (name.size() < kSolid.size()) return false;
  return std::equal(kSolid.begin(), kSolid.end(), name.begin(),
                    [](char word, char c) { return word == (c | 0x20); });
}

}  // namespace

StlWriter::StlWriter(Platform& platform, const RecordSource& input, CornerValues& values)
    : platform_(platform), input_(input), values_(values), channel_(platform) {}

void StlWriter::create(const std::string& name) {
  channel_.open_replacing(name, input_);
  begin_file();
}

void StlWriter::create_as_given(const std::string& path) {
  if (platform_.files().names_device(path)) {
    raise_failure(code::kBadFileMode, Area::kScene, ScenePlace::kNotAFile);
  }
  channel_.open_as_given(path, input_);
  begin_file();
}

// The header goes into the empty buffer, so nothing reaches the file yet; it
// is written again at close with the name and the count as they are then.
void StlWriter::begin_file() {
  if (!channel_.rewritable()) {
    channel_.close();
    raise_failure(code::kBadFileMode, Area::kScene, ScenePlace::kNotRewritable);
  }
  count_ = 0;
  channel_.write_text(head());
}

std::string StlWriter::head() const {
  std::string name = begins_solid(object_name_) ? " " + object_name_ : object_name_;
  name.resize(kHeaderSize, '\0');
  std::string bytes(name);
  bytes.resize(kHeaderSize + kCountSize);
  put_u32(bytes.data() + kHeaderSize, count_);
  return bytes;
}

void StlWriter::write_triangle(const Corner& a, const Corner& b, const Corner& c) {
  if (count_ == std::numeric_limits<std::uint32_t>::max()) {
    raise_failure(code::kOverflow, Area::kScene, ScenePlace::kTooManyTriangles);
  }
  // Copied: finding the next corner may make room in place of this one.
  const Point first = point_of(a);
  const Point second = point_of(b);
  const Point third = point_of(c);
  std::array<char, kTriangleSize> bytes{};
  char* at = put_point(bytes.data(), unit_normal(first, second, third));
  at = put_point(at, first);
  at = put_point(at, second);
  put_point(at, third);
  channel_.write_text({bytes.data(), bytes.size()});
  ++count_;
}

const StlWriter::Point& StlWriter::point_of(const Corner& corner) {
  if (const Point* known = recent_.find(corner.vertex)) return *known;
  return recent_.keep(corner.vertex, values_.values_of(corner.text));
}

void StlWriter::close() { channel_.close_rewriting(0, head()); }

}  // namespace trivert
