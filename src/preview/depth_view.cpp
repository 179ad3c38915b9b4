#include "preview/depth_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace trivert {
namespace {

constexpr std::size_t kGroup = SettledGroups::kGroup;
constexpr float kEmpty = -std::numeric_limits<float>::infinity();

// Towards the light: from the left, the front and above.
constexpr std::array<double, 3> kLight{-0.4242640687119285, -0.565685424949238, 0.7071067811865476};

struct Palette {
  std::array<int, 3> dark;
  std::array<int, 3> light;
};
constexpr Palette kUsual{{0x1b, 0x3a, 0x5e}, {0xb8, 0xd4, 0xf5}};
constexpr Palette kWarning{{0x7a, 0x2e, 0x00}, {0xff, 0xb8, 0x80}};

// The colour of a code: 1 to kShades the usual colour's shades, dark to
// light, then the warning colour's; 0 is no face.
std::string colour_text(int code) {
  const bool warning = code > DepthView::kShades;
  const int shade = (code - 1) % DepthView::kShades;
  const Palette& palette = warning ? kWarning : kUsual;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (std::size_t i = 0; i < 3; ++i) {
    const int value =
        palette.dark[i] + (palette.light[i] - palette.dark[i]) * shade / (DepthView::kShades - 1);
    text += kDigits[value / 16];
    text += kDigits[value % 16];
  }
  return text;
}

// The shade of a face by its corners as the view scales them; -1 for one
// with no direction there.
int shade_of(const std::array<std::array<double, 3>, 3>& q) {
  std::array<double, 3> u{};
  std::array<double, 3> v{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    u[axis] = q[1][axis] - q[0][axis];
    v[axis] = q[2][axis] - q[0][axis];
  }
  const std::array<double, 3> normal{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                     u[0] * v[1] - u[1] * v[0]};
  const double size = std::hypot(normal[0], normal[1], normal[2]);
  if (!(size > 0)) return -1;
  const double lit =
      std::fabs(normal[0] * kLight[0] + normal[1] * kLight[1] + normal[2] * kLight[2]) / size;
  return std::min(DepthView::kShades - 1, static_cast<int>(lit * DepthView::kShades));
}

}  // namespace

DepthView::DepthView(const Box& box)
    : fit_(box, kWidth, kHeight),
      nearness_(kWidth * kHeight, kEmpty),
      colours_(kWidth * kHeight, 0),
      group_far_(kHeight * ((kWidth + kGroup - 1) / kGroup), kEmpty),
      groups_((kWidth + kGroup - 1) / kGroup) {}

void DepthView::draw_run(std::size_t row, std::size_t from, std::size_t to, const Plane& plane,
                         std::uint8_t colour) {
  const bool warning = colour > kShades;
  for (std::size_t group = from / kGroup; group <= to / kGroup; ++group) {
    const std::size_t first = std::max(from, group * kGroup);
    const std::size_t last = std::min(to, group * kGroup + kGroup - 1);
    float& far = group_far_[row * groups_ + group];
    const double nearest = std::max(plane.at(first, row), plane.at(last, row));
    if (nearest < far || (nearest == far && !warning)) continue;
    bool changed = false;
    for (std::size_t column = first; column <= last; ++column) {
      const auto near = static_cast<float>(plane.at(column, row));
      float& shown = nearness_[row * kWidth + column];
      // A face that faces the other way shows where it lies in another's plane.
      if (near > shown || (near == shown && warning)) {
        shown = near;
        colours_[row * kWidth + column] = colour;
        changed = true;
      }
    }
    if (!changed) continue;
    const std::size_t start = row * kWidth + group * kGroup;
    const std::size_t end = row * kWidth + std::min(kWidth, group * kGroup + kGroup);
    far = *std::min_element(nearness_.begin() + static_cast<std::ptrdiff_t>(start),
                            nearness_.begin() + static_cast<std::ptrdiff_t>(end));
  }
}

void DepthView::draw(const Triangle& triangle, bool warning) {
  std::array<ObliqueFit::Placed, 3> placed{};
  std::array<std::array<double, 3>, 3> scaled{};
  for (std::size_t i = 0; i < 3; ++i) {
    scaled[i] = fit_.scaled(triangle[i]);
    placed[i] = fit_.place(scaled[i]);
  }
  const int shade = shade_of(scaled);
  const CellTriangle cells(placed[0].at, placed[1].at, placed[2].at);
  if (shade < 0 || cells.turn() == 0) return;
  const PixelPoint a = placed[0].at;
  const double x1 = placed[1].at.x - a.x;
  const double y1 = placed[1].at.y - a.y;
  const double x2 = placed[2].at.x - a.x;
  const double y2 = placed[2].at.y - a.y;
  const double n1 = placed[1].nearness - placed[0].nearness;
  const double n2 = placed[2].nearness - placed[0].nearness;
  const double doubled = x1 * y2 - x2 * y1;
  Plane plane{0, (n1 * y2 - n2 * y1) / doubled, (x1 * n2 - x2 * n1) / doubled};
  plane.at_origin = placed[0].nearness - plane.along_x * a.x - plane.along_y * a.y;
  const auto colour = static_cast<std::uint8_t>(1 + shade + (warning ? kShades : 0));
  cells.each_run(kWidth, kHeight, [&](std::size_t row, std::size_t from, std::size_t to) {
    draw_run(row, from, to, plane, colour);
  });
}

std::string DepthView::elements(double left, double top) const {
  std::vector<std::string> colours;
  for (int code = 1; code <= 2 * kShades; ++code) colours.push_back(colour_text(code));
  // No face (0) goes past every colour.
  return run_elements(colours, kWidth, kHeight, left, top, [&](std::size_t cell) {
    return static_cast<std::size_t>(colours_[cell]) - 1;
  });
}

}  // namespace trivert
