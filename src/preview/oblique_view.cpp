/*
 * Projects triangles onto the picture and turns them into filled path elements. The constructor
 * fits the box to the view and settles, from `held`, whether faces go into a list or into parts
 * made of pixels. Each draw() drops faces with nothing to show, places the corners and picks a
 * colour code from the light. elements() comes after the last draw: it joins the parts into the
 * first, or sorts the list by depth, and writes the text.
 */
#include "preview/oblique_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trivert {
namespace {

// Screen right, screen up and towards the eye, each of unit length.
constexpr double kRoot2 = 1.4142135623730951;
constexpr double kRoot3 = 1.7320508075688772;
constexpr double kRoot6 = 2.4494897427831781;
constexpr std::array<double, 3> kRight{1 / kRoot2, 1 / kRoot2, 0};
constexpr std::array<double, 3> kUp{-1 / kRoot6, 1 / kRoot6, 2 / kRoot6};
constexpr std::array<double, 3> kEye{1 / kRoot3, -1 / kRoot3, 1 / kRoot3};
// Towards the light: from the left, the front and above.
constexpr std::array<double, 3> kLight{-0.4242640687119285, -0.565685424949238, 0.7071067811865476};

struct Palette {
  std::array<int, 3> dark;
  std::array<int, 3> light;
};
constexpr Palette kUsual{{0x1b, 0x3a, 0x5e}, {0xb8, 0xd4, 0xf5}};
constexpr Palette kWarning{{0x7a, 0x2e, 0x00}, {0xff, 0xb8, 0x80}};

double dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The colour code of a shade: 1 to kShades the usual colour, then the
// warning colour's; 0 is no face.
std::uint8_t colour_code(int shade, bool warning) {
  // The codes run from 1 to 2 * kShades: shade 3 is code 4 in the usual colour and 12 in the
  // warning one.
  return static_cast<std::uint8_t>(1 + shade + (warning ? ObliqueView::kShades : 0));
}

// Undoes colour_code() and mixes the palette's ends in whole numbers: code 12 is warning shade 3,
// whose red is 122 + 133 * 3 / 7 = 179, written b3. Code 0 has no colour and must not be passed.
std::string colour_text(std::uint8_t code) {
  const bool warning = code > ObliqueView::kShades;
  const int shade = (code - 1) % ObliqueView::kShades;
  const Palette& palette = warning ? kWarning : kUsual;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (std::size_t i = 0; i < 3; ++i) {
    const int value =
        palette.dark[i] + (palette.light[i] - palette.dark[i]) * shade / (ObliqueView::kShades - 1);
    text += kDigits[value / 16];
    text += kDigits[value % 16];
  }
  return text;
}

// Whether the face's front (the side its corners run counterclockwise on)
// is towards the eye.
bool faces_the_eye(const AreaVector& area) {
  return area[0] * kEye[0] + area[1] * kEye[1] + area[2] * kEye[2] > 0;
}

// How squarely the face meets the light, in kShades steps.
int shade_of(const AreaVector& area) {
  // The caller must have left out degenerate triangles, as a size of zero would divide by zero
  // below.
  const Area size = std::sqrt(area[0] * area[0] + area[1] * area[1] + area[2] * area[2]);
  std::array<double, 3> normal{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    normal[axis] = static_cast<double>(area[axis] / size);
  }
  // The sign is dropped so that both sides of a face are lit alike; a face squarely lit gives 1,
  // hence step 8, which is capped at 7.
  const double lit = std::fabs(dot(normal, kLight));
  return std::min(ObliqueView::kShades - 1, static_cast<int>(lit * ObliqueView::kShades));
}

// The power of two that coordinates are divided by so that the box's extents cannot overflow: 0
// for ordinary boxes, 23 when the largest is 2^1023. Zero is answered apart, as ilogb(0) is no
// usable exponent.
int exponent_of(const Box& box) {
  double largest = 0;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    largest = std::max({largest, std::abs(box.low[axis]), std::abs(box.high[axis])});
  }
  return largest > 0 ? std::max(0, std::ilogb(largest) - 1000) : 0;
}

// Held faces are outlined in their own colour as well, so that no seam of
// the background shows between two that meet.
std::string path_element(std::uint8_t colour, const std::string& data, bool crisp) {
  const std::string shade = colour_text(colour);
  std::string element = "<path fill=\"" + shade + "\"";
  element += crisp ? " shape-rendering=\"crispEdges\""
                   : " stroke=\"" + shade + R"(" stroke-width="0.4" stroke-linejoin="round")";
  return element + " d=\"" + data + "\"/>\n";
}

}  // namespace

ObliqueView::ObliqueView(const Box& box, double left, double top, double width, double height,
                         std::size_t held, bool closed, std::size_t parts)
    : closed_(closed), raster_(held == 0) {
  // draw() takes this capacity as its limit, so the list never regrows.
  faces_.reserve(held);
  middle_ = {left + width / 2, top + height / 2};
  if (!box.empty) fit(box, width, height);
  if (!raster_) {
    parts_.push_back(Part{.pixels = DepthRaster(0, 0, left, top, 0)});
    return;
  }
  // A level floor's depth grows down the picture by the square root of 2
  // over the scale.
  const double level_step = box.empty ? 0 : kRoot2 / scale_;
  const std::size_t count = std::max<std::size_t>(parts, 1);
  for (std::size_t part = 0; part < count; ++part) {
    parts_.push_back(Part{.pixels = DepthRaster(static_cast<std::size_t>(width),
                                                static_cast<std::size_t>(height), left, top,
                                                level_step, part, count)});
  }
}

void ObliqueView::fit(const Box& box, double width, double height) {
  exponent_ = exponent_of(box);
  over_exponent_ = PowerOfTwo(-exponent_);
  std::array<double, 3> extent{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    low_[axis] = std::ldexp(box.low[axis], -exponent_);
    extent[axis] = std::ldexp(box.high[axis], -exponent_) - low_[axis];
  }
  const double largest = std::max({extent[0], extent[1], extent[2]});
  // Brings the largest extent into 1 to 2, whatever the model's size: extents 10, 4 and 0 give
  // spread 3 and halves 0.625, 0.25 and 0.
  spread_ = largest > 0 ? std::ilogb(largest) : 0;
  over_spread_ = PowerOfTwo(-spread_);
  for (std::size_t axis = 0; axis < 3; ++axis) half_[axis] = std::ldexp(extent[axis], -spread_) / 2;
  // The box's corners, seen from the eye, decide the scale.
  std::array<double, 2> reach{};
  for (int corner = 0; corner < 8; ++corner) {
    std::array<double, 3> q{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      q[axis] = ((corner >> axis) & 1) != 0 ? half_[axis] : -half_[axis];
    }
    reach[0] = std::max(reach[0], std::fabs(dot(q, kRight)));
    reach[1] = std::max(reach[1], std::fabs(dot(q, kUp)));
  }
  // A direction without reach would divide by zero, so it sets no limit; a single point keeps
  // scale 1. A unit cube reaches 0.707 across and 0.816 up, so in a 400 by 400 view the height
  // decides, giving about 245.
  const bool wide = reach[0] > 0;
  const bool tall = reach[1] > 0;
  if (wide && tall) {
    scale_ = std::min(width / (2 * reach[0]), height / (2 * reach[1]));
  } else if (wide || tall) {
    scale_ = wide ? width / (2 * reach[0]) : height / (2 * reach[1]);
  }
}

ObliqueView::Placed ObliqueView::place(const Point& corner) const {
  std::array<double, 3> q{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    // The same steps as in fit(), in the same order: scaling before the subtraction keeps the
    // difference from overflowing.
    const double from_low = over_exponent_(corner[axis]) - low_[axis];
    q[axis] = over_spread_(from_low) - half_[axis];
  }
  // Y is subtracted as the picture's grows downwards; the depth stays unscaled, which is why the
  // level step is divided by the scale.
  return {{middle_.x + dot(q, kRight) * scale_, middle_.y - dot(q, kUp) * scale_}, dot(q, kEye)};
}

std::array<ObliqueView::Placed, 3> ObliqueView::place_all(Part& part,
                                                          const Triangle& triangle) const {
  std::array<Placed, 3> placed{};
  for (std::size_t i = 0; i < 3; ++i) {
    // Before the first triangle `recent` holds only zeros, which a corner at the origin would
    // match without ever having been placed.
    const std::size_t from =
        part.any_recent ? repeated_corner(part.recent, triangle[i]) : part.recent.size();
    placed[i] = from < part.recent.size() ? part.recent_places[from] : place(triangle[i]);
  }
  part.recent = triangle;
  part.recent_places = placed;
  part.any_recent = true;
  return placed;
}

void ObliqueView::draw(const MeasuredTriangle& measured, bool warning, std::size_t part) {
  if (measured.facing().degenerate) return;
  const AreaVector& area = measured.area();
  if (closed_ && !faces_the_eye(area)) return;
  // When drawing by pixels, only this part is changed from here on, which lets threads draw
  // different parts at once.
  Part& drawn = parts_[part];
  const std::array<Placed, 3> placed = place_all(drawn, measured.triangle());
  const std::uint8_t colour = colour_code(shade_of(area), warning);
  if (raster_) return drawn.pixels.draw(placed, colour);
  Face face{};
  for (std::size_t i = 0; i < 3; ++i) {
    face.corners[2 * i] = static_cast<float>(placed[i].at.x);
    face.corners[2 * i + 1] = static_cast<float>(placed[i].at.y);
  }
  face.depth = static_cast<float>((placed[0].depth + placed[1].depth + placed[2].depth) / 3);
  face.colour = colour;
  if (faces_.size() < faces_.capacity()) faces_.push_back(face);
}

std::string ObliqueView::elements() {
  std::string text;
  if (raster_) {
    DepthRaster& whole = parts_[0].pixels;
    for (std::size_t part = 1; part < parts_.size(); ++part) whole.take_part(parts_[part].pixels);
    // Code 0 is the background and is skipped; each pixel holds one code, so the order of these
    // elements does not matter.
    for (int code = 1; code <= 2 * kShades; ++code) {
      const std::string data = whole.colours().runs(0xff, static_cast<std::uint8_t>(code));
      if (!data.empty()) text += path_element(static_cast<std::uint8_t>(code), data, true);
    }
    return text;
  }
  std::vector<Face>& order = faces_;
  // Larger depths are nearer and must be painted last; the stable sort keeps the later drawn of
  // two equal faces on top.
  std::stable_sort(order.begin(), order.end(),
                   [](const Face& a, const Face& b) { return a.depth < b.depth; });
  std::string data;
  for (std::size_t i = 0; i < order.size(); ++i) {
    data += 'M';
    for (std::size_t k = 0; k < 6; ++k) {
      if (k > 0) data += ' ';
      put_tenth(data, order[i].corners[k]);
    }
    data += 'z';
    // Only neighbours in the order share an element, as joining others would change what covers
    // what: colours 3, 3, 5, 3 give three elements.
    if (i + 1 == order.size() || order[i + 1].colour != order[i].colour) {
      text += path_element(order[i].colour, data, false);
      data.clear();
    }
  }
  return text;
}

}  // namespace trivert
