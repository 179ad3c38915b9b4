#include "filling/rings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "filling/exact_predicates.h"

namespace trivert {
namespace {

struct Normal {
  double x = 0, y = 0, z = 0;
};

// Which component to drop: the largest; on a tie z, then y, so that an
// outline lying in XY (or degenerate) keeps x and y.
int largest_axis(Normal normal) {
  const double x = std::fabs(normal.x);
  const double y = std::fabs(normal.y);
  const double z = std::fabs(normal.z);
  if (z >= x && z >= y) return 2;
  if (y >= x) return 1;
  return 0;
}

}  // namespace

void RingCollector::add(double x, double y, double z, std::uint64_t record) {
  if (add_corner(x, y, z, record) && keeps_written_) {
    written_.push_back({written_double(x), written_double(y), written_double(z)});
  }
}

void RingCollector::add(double x, double y, double z, std::uint64_t record,
                        const std::array<WrittenValue, 3>& written) {
  if (!keeps_written_) {
    keeps_written_ = true;
    written_.reserve(corners_.capacity());
    for (const Vertex& v : corners_) {
      written_.push_back({written_double(v.x), written_double(v.y), written_double(v.z)});
    }
  }
  if (add_corner(x, y, z, record)) written_.push_back(written);
}

bool RingCollector::add_corner(double x, double y, double z, std::uint64_t record) {
  const std::uint32_t index = read_++;
  // The vertex after a ring's closing one starts the next ring, whatever its
  // values: a plan's second room may well start where the first closed.
  const bool repeats = !starts_ring_ && repeats_vertex_before({x, y, z}, last_);
  const bool started = corners_.size() > ring_start_;
  last_ = {x, y, z};
  starts_ring_ = false;
  if (repeats) return false;
  if (started) {
    const Vertex& first = corners_[ring_start_];
    if (x == first.x && y == first.y && z == first.z) {
      close_ring();
      starts_ring_ = true;
      return false;
    }
  }
  corners_.push_back({x, y, z});
  indices_.push_back(index);
  records_.push_back(record);
  return true;
}

void RingCollector::close_ring() {
  const auto end = static_cast<std::uint32_t>(corners_.size());
  if (end - ring_start_ < 3) {
    corners_.resize(ring_start_);
    indices_.resize(ring_start_);
    records_.shorten(ring_start_);
    if (keeps_written_) written_.resize(ring_start_);
  } else {
    ring_ends_.push_back(end);
    ring_start_ = end;
  }
}

int RingCollector::dropped_axis() const {
  if (plane_ == Plane::kXY) return 2;
  // Newell's sums over values scaled by one power of two, so that no product
  // overflows; only the direction is wanted.
  double largest = 0;
  for (const Vertex& v : corners_) {
    largest = std::max({largest, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
  }
  int exponent = 0;
  std::frexp(largest, &exponent);
  // A product by a power of two is the same scaling, where that power is a
  // double; beyond, each value is scaled by ldexp.
  const bool by_product = exponent > -1000 && exponent < 1000;
  const double factor = std::ldexp(1.0, by_product ? -exponent : 0);
  const auto scaled = [&](double value) {
    return by_product ? value * factor : std::ldexp(value, -exponent);
  };
  // Each ring's normal is added the way that agrees with the sum so far:
  // rings drawn either way round (two rooms, one backwards) do not cancel.
  Normal normal;
  std::uint32_t start = 0;
  for (const std::uint32_t end : ring_ends_) {
    Normal ring;
    for (std::uint32_t i = start; i < end; ++i) {
      const Vertex& a = corners_[i];
      const Vertex& b = corners_[i + 1 == end ? start : i + 1];
      const double ax = scaled(a.x), bx = scaled(b.x);
      const double ay = scaled(a.y), by = scaled(b.y);
      const double az = scaled(a.z), bz = scaled(b.z);
      ring.x += (ay - by) * (az + bz);
      ring.y += (az - bz) * (ax + bx);
      ring.z += (ax - bx) * (ay + by);
    }
    const double agree = ring.x * normal.x + ring.y * normal.y + ring.z * normal.z;
    const double way = agree < 0 ? -1 : 1;
    normal = {normal.x + way * ring.x, normal.y + way * ring.y, normal.z + way * ring.z};
    start = end;
  }
  return largest_axis(normal);
}

PlaneRings RingCollector::finish() {
  close_ring();
  const int drop = dropped_axis();
  PlaneRings rings;
  rings.points.reserve(corners_.size());
  const auto depth_of = [drop](const Vertex& v) { return drop == 0 ? v.x : drop == 1 ? v.y : v.z; };
  const bool flat = std::all_of(corners_.begin(), corners_.end(), [&](const Vertex& v) {
    return depth_of(v) == depth_of(corners_.front());
  });
  if (flat && !corners_.empty()) rings.depths.push_back(depth_of(corners_.front()));
  for (const Vertex& v : corners_) {
    const std::array<double, 3> values = {v.x, v.y, v.z};
    rings.points.push_back({values[(drop + 1) % 3], values[(drop + 2) % 3]});
    if (!flat) rings.depths.push_back(values[drop]);
  }
  rings.dropped = drop;
  rings.written.reserve(written_.size());
  for (const auto& values : written_) {
    rings.written.push_back({values[static_cast<std::size_t>((drop + 1) % 3)],
                             values[static_cast<std::size_t>((drop + 2) % 3)]});
  }
  std::vector<std::array<WrittenValue, 3>>().swap(written_);
  std::vector<Vertex>().swap(corners_);
  rings.indices = std::move(indices_);
  rings.records = std::move(records_);
  rings.ring_ends = std::move(ring_ends_);
  rings.vertex_count = read_;
  return rings;
}

}  // namespace trivert
