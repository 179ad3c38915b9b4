/*
 * Writes a scene of triangles as an SVG picture with two flat views, an oblique one and caption
 * lines. The calls must run begin(), draw_flat() for each triangle, end(): begin() writes the
 * frames at once from the facts given to the constructor, while draw_flat() only adds to the
 * layers of each flat view, which end() turns into elements. Up to kOutlinedLimit triangles the
 * layers gather path text; above it they mark bits on a pixel grid. Both ways place corners
 * through the same View, worked out from the box beforehand.
 */
#include "preview/svg_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "preview/preview_error.h"
#include "preview/preview_text.h"

namespace trivert {
namespace {

constexpr double kViewWidth = 460;
constexpr double kViewHeight = 340;
constexpr double kViewTop = 50;
constexpr double kFirstViewLeft = 80;
constexpr double kViewStep = 560;
// Cells across and up of a flat view's grid, one for each unit of the picture, so these must
// change along with kViewWidth and kViewHeight.
constexpr std::array<std::size_t, 2> kViewPixels{460, 340};
constexpr double kObliqueLeft = kFirstViewLeft + 2 * kViewStep;
constexpr double kCaptionTop = kViewTop + kViewHeight + 70;
constexpr double kCaptionStep = 20;
constexpr std::size_t kLongestShown = 120;

constexpr std::string_view kFill = "#2f6db5";
constexpr std::string_view kOutline = "#163a66";
constexpr std::string_view kMark = "#d10000";
constexpr std::string_view kWarningFill = "#f26b0f";
constexpr std::string_view kWarningOutline = "#a33c00";
constexpr std::string_view kOutlineLine = "#7b1fa2";

// The bits of a flat view's pixel: a usual triangle, a warning one, the
// outline.
constexpr std::uint8_t kUsualBit = 1;
constexpr std::uint8_t kWarningBit = 2;
constexpr std::uint8_t kOutlineBit = 4;

constexpr std::array<const char*, 3> kAxisNames{"X", "Y", "Z"};

struct Escape {
  char c;
  std::string_view text;
};
constexpr std::array<Escape, 5> kEscapes{
    {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}}};

// The scale that fits a box of these extents into the view; a flat extent
// leaves the other to decide, and a single point is drawn at scale 1.
double fitting_scale(double across, double up) {
  const bool wide = across > 0;
  const bool tall = up > 0;
  // Extents of 2 by 1 give min(230, 340) = 230: the width fills the view and the height takes 230
  // of its 340.
  if (wide && tall) return std::min(kViewWidth / across, kViewHeight / up);
  if (wide) return kViewWidth / across;
  if (tall) return kViewHeight / up;
  return 1;
}

// The power of two that keeps every coordinate below 2^1001, so that a
// difference of two of them is finite; 0 for every box of ordinary size,
// whose coordinates are then taken as they are.
int exponent_of(const Box& box) {
  double largest = 0;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    largest = std::max({largest, std::abs(box.low[axis]), std::abs(box.high[axis])});
  }
  // A largest of 2^1023 gives 23, which brings it down to 2^1000. Zero is kept away from ilogb,
  // whose answer for it lies at or next to the smallest int, too low to take 1000 from.
  return largest > 0 ? std::max(0, std::ilogb(largest) - 1000) : 0;
}

// Sets up the two steps offset() repeats for each coordinate: scale by 2^-exponent so that
// subtracting the low cannot overflow, then by 2^-spread so that the larger extent lies from 1 up
// to 2. A box 8 wide and 4 high has exponent 0, spread 3, extents 1 and 0.5, middles 0.5 and 0.25,
// and scale min(460, 680) = 460.
SvgPicture::View view_of(const Box& box, std::size_t up, double left) {
  SvgPicture::View view{0, up, left, exponent_of(box), 0, {}, {}, 1, PowerOfTwo(0), PowerOfTwo(0)};
  view.over_exponent = PowerOfTwo(-view.exponent);
  const std::array<std::size_t, 2> axes{0, up};
  std::array<double, 2> extent{};
  for (std::size_t k = 0; k < 2; ++k) {
    view.low[k] = std::ldexp(box.low[axes[k]], -view.exponent);
    extent[k] = std::ldexp(box.high[axes[k]], -view.exponent) - view.low[k];
  }
  const double larger = std::max(extent[0], extent[1]);
  // Without this step an extent such as 2^-1070 would make the scale, 460 / extent, infinite; a
  // single point has no extent to measure and keeps 0.
  view.spread = larger > 0 ? std::ilogb(larger) : 0;
  view.over_spread = PowerOfTwo(-view.spread);
  for (std::size_t k = 0; k < 2; ++k) {
    extent[k] = std::ldexp(extent[k], -view.spread);
    view.middle[k] = extent[k] / 2;
  }
  view.scale = fitting_scale(extent[0], extent[1]);
  return view;
}

// Multiplies by a power of two that is a normal number, as PowerOfTwo then
// does, without asking each time.
struct NormalPower {
  double factor;
  double operator()(double x) const { return x * factor; }
};

// How far a coordinate on the view's axis k (0 across, 1 up) lies from the
// middle of the box, in pixels; within half the view for every coordinate
// of the box. The powers are the view's, or the same as NormalPower.
template <typename Power>
double offset(const SvgPicture::View& view, std::size_t k, double coordinate,
              const Power& over_exponent, const Power& over_spread) {
  const double from_low = over_exponent(coordinate) - view.low[k];
  // The box's low gives minus the middle and its high plus the middle: in a box from X 0 to 8, X 8
  // becomes (1 - 0.5) * 460 = 230, the right edge counted from the centre.
  return (over_spread(from_low) - view.middle[k]) * view.scale;
}

// The most characters put_number may write; a buffer given to it must hold at least this many, as
// the 32 of pixel() do.
constexpr std::size_t kNumberRoom = 24;

// A coordinate of the picture with two decimals. Every one lies within the
// picture, so it fits its room; one that does not is a fault in the drawing,
// and a picture with a wrong or cut number in it is worse than none.
char* put_number(char* at, double value) {
  // to_chars would write an infinity or a NaN as a word and report success, so those are turned
  // into the same error as a number too long for its room.
  const std::to_chars_result written =
      std::isfinite(value) ? std::to_chars(at, at + kNumberRoom, value, std::chars_format::fixed, 2)
                           : std::to_chars_result{at, std::errc::value_too_large};
  if (written.ec != std::errc()) {
    throw PreviewError("a coordinate of the picture is out of its range: " + number_text(value));
  }
  return written.ptr;
}

std::string pixel(double value) {
  std::array<char, 32> text{};
  return {text.data(), put_number(text.data(), value)};
}

template <typename Power = PowerOfTwo>
double x_of(const SvgPicture::View& view, double across, const Power& over_exponent,
            const Power& over_spread) {
  return view.left + kViewWidth / 2 + offset(view, 0, across, over_exponent, over_spread);
}

template <typename Power = PowerOfTwo>
double y_of(const SvgPicture::View& view, double up, const Power& over_exponent,
            const Power& over_spread) {
  // SVG's y runs down the page, so a higher coordinate is taken away from the middle.
  return kViewTop + kViewHeight / 2 - offset(view, 1, up, over_exponent, over_spread);
}

double x_of(const SvgPicture::View& view, double across) {
  return x_of(view, across, view.over_exponent, view.over_spread);
}

double y_of(const SvgPicture::View& view, double up) {
  return y_of(view, up, view.over_exponent, view.over_spread);
}

// The triangle's corners where the view draws them.
template <typename Power>
void place_all(const SvgPicture::View& view, const Triangle& triangle, const Power& over_exponent,
               const Power& over_spread, std::array<PixelPoint, 3>& at) {
  for (std::size_t i = 0; i < triangle.size(); ++i) {
    at[i] = {x_of(view, triangle[i][view.across], over_exponent, over_spread),
             y_of(view, triangle[i][view.up], over_exponent, over_spread)};
  }
}

// One attribute of an element; the value is never text from the file.
struct Attribute {
  std::string_view name;
  std::string value;
};
using Attributes = std::vector<Attribute>;

// "<tag" and the attributes, for the caller to close.
std::string opening(std::string_view tag, const Attributes& attributes) {
  std::string text(1, '<');
  text.append(tag);
  for (const Attribute& attribute : attributes) {
    text += ' ';
    text.append(attribute.name);
    text += "=\"";
    // Goes in as it stands, with no escaping, so a value must hold no double quote, ampersand or
    // less-than sign.
    text += attribute.value;
    text += '"';
  }
  return text;
}

std::string empty_element(std::string_view tag, const Attributes& attributes) {
  return opening(tag, attributes) + "/>\n";
}

std::string start_tag(std::string_view tag, const Attributes& attributes) {
  return opening(tag, attributes) + ">\n";
}

// A text element around `content`, which must already be escaped.
std::string text_element(double x, double y, std::string_view anchor, std::string_view content,
                         Attributes look = {}) {
  look.insert(look.begin(),
              {{"x", pixel(x)}, {"y", pixel(y)}, {"text-anchor", std::string(anchor)}});
  return opening("text", look) + ">" + std::string(content) + "</text>\n";
}

std::string rectangle(double x, double y, double width, double height, Attributes look) {
  look.insert(
      look.begin(),
      {{"x", pixel(x)}, {"y", pixel(y)}, {"width", pixel(width)}, {"height", pixel(height)}});
  return empty_element("rect", look);
}

struct ShapeWords {
  ShapeKind shape;
  std::string_view words;
};
constexpr std::array<ShapeWords, 5> kShapeWords{{
    {ShapeKind::kNone, "no shape"},
    {ShapeKind::kFan, "a fan, its outline in purple"},
    {ShapeKind::kWalls, "walls, the outline they stand on in purple"},
    {ShapeKind::kSolid, "a solid: walls and caps, the outline in purple"},
    {ShapeKind::kOther, "triangles of no fan and no walls"},
}};

std::string shape_words(ShapeKind shape) {
  for (const ShapeWords& entry : kShapeWords) {
    if (entry.shape == shape) return std::string(entry.words);
  }
  return {};
}

}  // namespace

std::string xml_text(std::string_view bytes, std::size_t longest) {
  std::string text;
  // The limit goes to printable_text, ahead of the escaping, so it cannot cut an escape in two,
  // and the result can be longer than the limit: one ampersand becomes five characters.
  for (char c : printable_text(bytes, longest)) {
    const auto escape =
        std::find_if(kEscapes.begin(), kEscapes.end(), [&](const Escape& e) { return e.c == c; });
    if (escape != kEscapes.end()) {
      text += escape->text;
    } else {
      text += c;
    }
  }
  return text;
}

// The facts must be final before the first triangle is drawn, since the count picks paths or
// pixels here and the box fixes the scale. by_pixels_ is read while layers_ and oblique_ are
// built, so the class must declare it before them; members are initialised in the order of
// declaration, not of this list. At exactly kOutlinedLimit triangles the picture is still
// outlined, and the pixel grids are then 0 by 0.
SvgPicture::SvgPicture(PictureFile& file, const PictureFacts& facts, std::size_t parts_in_3d)
    : file_(file),
      facts_(facts),
      by_pixels_(facts.triangles > kOutlinedLimit),
      views_{view_of(facts.box, 1, kFirstViewLeft),
             view_of(facts.box, 2, kFirstViewLeft + kViewStep)},
      layers_{Layers{{},
                     {},
                     {},
                     PixelCodes(by_pixels_ ? kViewPixels[0] : 0, by_pixels_ ? kViewPixels[1] : 0,
                                kFirstViewLeft, kViewTop)},
              Layers{{},
                     {},
                     {},
                     PixelCodes(by_pixels_ ? kViewPixels[0] : 0, by_pixels_ ? kViewPixels[1] : 0,
                                kFirstViewLeft + kViewStep, kViewTop)}},
      oblique_(facts.box, kObliqueLeft, kViewTop, kViewWidth, kViewHeight,
               by_pixels_ ? 0 : facts.triangles, facts.shape == ShapeKind::kSolid, parts_in_3d) {
  if (!by_pixels_ || facts.box.empty) return;
  // Every triangle drawn lies within the box, so cells beyond it never fill.
  for (std::size_t v = 0; v < views_.size(); ++v) {
    const View& view = views_[v];
    // The up axis gives its high first because y runs down the page: the first corner is the top
    // left of the box, the second its bottom right.
    layers_[v].pixels.keep_within(
        {x_of(view, facts.box.low[view.across]), y_of(view, facts.box.high[view.up])},
        {x_of(view, facts.box.high[view.across]), y_of(view, facts.box.low[view.up])});
  }
}

// Runs before any triangle is drawn, so the box and labels come from facts_ alone; the triangles
// written later are painted over them, as SVG paints in document order.
void SvgPicture::write_view_frame(const View& view, const char* title) {
  std::string frame = rectangle(view.left, kViewTop, kViewWidth, kViewHeight,
                                {{"fill", "#f7f7f7"}, {"stroke", "#999"}});
  frame += text_element(view.left, kViewTop - 12, "start", title, {{"font-weight", "bold"}});
  const Box& box = facts_.box;
  if (box.empty) {
    frame += text_element(view.left + kViewWidth / 2, kViewTop + kViewHeight / 2, "middle",
                          "no triangles");
    return file_.write(frame);
  }
  const double left = x_of(view, box.low[view.across]);
  const double right = x_of(view, box.high[view.across]);
  const double bottom = y_of(view, box.low[view.up]);
  const double top = y_of(view, box.high[view.up]);
  frame += rectangle(left, top, right - left, bottom - top,
                     {{"fill", "none"}, {"stroke", "#bbb"}, {"stroke-dasharray", "4 3"}});
  const double under = kViewTop + kViewHeight + 16;
  const std::string across = kAxisNames[view.across];
  const std::string up = kAxisNames[view.up];
  frame += text_element(left, under, "middle", across + " " + number_text(box.low[view.across]));
  // A box flat on this axis has both ends at one place, so only its low is written; the up axis
  // does the same below.
  if (right > left) {
    frame +=
        text_element(right, under, "middle", across + " " + number_text(box.high[view.across]));
  }
  frame += text_element(view.left - 6, bottom + 4, "end", up + " " + number_text(box.low[view.up]));
  if (bottom > top) {
    frame += text_element(view.left - 6, top + 4, "end", up + " " + number_text(box.high[view.up]));
  }
  file_.write(frame);
}

void SvgPicture::begin() {
  const std::string size = pixel(kWidth) + " " + pixel(kHeight);
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  head += start_tag("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                            {"width", pixel(kWidth)},
                            {"height", pixel(kHeight)},
                            {"viewBox", "0 0 " + size},
                            {"font-family", "sans-serif"},
                            {"font-size", "13"}});
  head += empty_element("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "#ffffff"}});
  file_.write(head);
  write_view_frame(views_[0], "From above: X to the right, Y up");
  write_view_frame(views_[1], "From the front: X to the right, Z up");
  std::string oblique = rectangle(kObliqueLeft, kViewTop, kViewWidth, kViewHeight,
                                  {{"fill", "#f7f7f7"}, {"stroke", "#999"}});
  oblique += text_element(kObliqueLeft, kViewTop - 12, "start",
                          "In 3-D: from the front, right and above", {{"font-weight", "bold"}});
  file_.write(oblique);
}

void SvgPicture::draw_flat(const MeasuredTriangle& measured, bool opposite,
                           const OutlineStep& outline) {
  const Triangle& triangle = measured.triangle();
  std::array<std::array<PixelPoint, 3>, 2> at{};
  for (std::size_t v = 0; v < views_.size(); ++v) {
    const View& view = views_[v];
    if (view.over_exponent.normal() && view.over_spread.normal()) {
      place_all(view, triangle, NormalPower{view.over_exponent.factor()},
                NormalPower{view.over_spread.factor()}, at[v]);
    } else {
      place_all(view, triangle, view.over_exponent, view.over_spread, at[v]);
    }
  }
  for (std::size_t v = 0; v < views_.size(); ++v) {
    Layers& layers = layers_[v];
    if (by_pixels_) {
      layers.pixels.mark(at[v][0], at[v][1], at[v][2], opposite ? kWarningBit : kUsualBit);
    } else {
      std::string& path = opposite ? layers.warning : layers.usual;
      // Triangles of one kind share one path string: M and three pairs of numbers, where SVG draws
      // a line to each pair after the first, then z back to the start.
      path += 'M';
      for (std::size_t i = 0; i < at[v].size(); ++i) {
        if (i > 0) path += ' ';
        put_tenth(path, at[v][i].x);
        path += ' ';
        put_tenth(path, at[v][i].y);
      }
      path += 'z';
    }
  }
  // Only the view from above shows the outline; the front view's stays empty and layer_elements
  // leaves it out.
  add_outline(layers_[0], at[0], outline);
}

void SvgPicture::add_outline(Layers& layers, const std::array<PixelPoint, 3>& at,
                             const OutlineStep& outline) {
  for (std::size_t i = 0; i < outline.count; ++i) {
    const PixelPoint& corner = at[outline.corners[i]];
    // Only a step's first corner can begin a new line. A ring of walls arrives as one step of two
    // corners and then steps of one, so its first corner gets the M and the rest are joined on;
    // outline_open covers a first step that does not say it starts.
    const bool starts = i == 0 && (outline.starts || !layers.outline_open);
    if (by_pixels_) {
      // A starting corner marks nothing and is only remembered; each later one marks the line from
      // last_outline, handed over as a triangle whose last two corners are the same.
      if (!starts) layers.pixels.mark(layers.last_outline, corner, corner, kOutlineBit);
    } else {
      layers.outline += starts ? "M" : " ";
      put_tenth(layers.outline, corner.x);
      layers.outline += ' ';
      put_tenth(layers.outline, corner.y);
    }
    layers.last_outline = corner;
    layers.outline_open = true;
  }
}

std::string SvgPicture::layer_elements(const Layers& layers) const {
  struct Kind {
    std::string_view fill;
    std::string_view stroke;
    std::string_view opacity;
    std::uint8_t bit;
    const std::string* path;
  };
  // The order is the painting order: warnings lie over the usual triangles, and the outline, added
  // last, over both.
  const std::array<Kind, 2> kinds{
      {{kFill, kOutline, "0.3", kUsualBit, &layers.usual},
       {kWarningFill, kWarningOutline, "0.6", kWarningBit, &layers.warning}}};
  std::string text;
  for (const Kind& kind : kinds) {
    if (by_pixels_) {
      const std::string runs = layers.pixels.runs(kind.bit, kind.bit);
      if (runs.empty()) continue;
      text += empty_element("path", {{"fill", std::string(kind.fill)},
                                     {"fill-opacity", "0.7"},
                                     {"shape-rendering", "crispEdges"},
                                     {"d", runs}});
    } else if (!kind.path->empty()) {
      text += empty_element("path", {{"fill", std::string(kind.fill)},
                                     {"fill-opacity", std::string(kind.opacity)},
                                     {"stroke", std::string(kind.stroke)},
                                     {"stroke-opacity", "0.8"},
                                     {"stroke-width", "0.7"},
                                     {"stroke-linejoin", "round"},
                                     {"d", *kind.path}});
    }
  }
  std::string outline = by_pixels_ ? layers.pixels.runs(kOutlineBit, kOutlineBit) : layers.outline;
  if (outline.empty()) return text;
  if (by_pixels_) {
    return text + empty_element("path", {{"fill", std::string(kOutlineLine)},
                                         {"shape-rendering", "crispEdges"},
                                         {"d", outline}});
  }
  // A fan's steps do not come back to the first corner, so z draws the closing edge; a closed ring
  // of walls names its first corner again as the end of its last edge.
  if (facts_.shape == ShapeKind::kFan) outline += 'z';
  return text + empty_element("path", {{"fill", "none"},
                                       {"stroke", std::string(kOutlineLine)},
                                       {"stroke-width", "1.5"},
                                       {"stroke-linejoin", "round"},
                                       {"d", outline}});
}

std::string SvgPicture::first_corner_marks() const {
  std::string marks;
  if (!facts_.first_corner) return marks;
  for (const View& view : views_) {
    const Point& corner = *facts_.first_corner;
    const double x = x_of(view, corner[view.across]);
    const double y = y_of(view, corner[view.up]);
    marks += empty_element("circle", {{"cx", pixel(x)},
                                      {"cy", pixel(y)},
                                      {"r", "6"},
                                      {"fill", "none"},
                                      {"stroke", std::string(kMark)},
                                      {"stroke-width", "2"}});
    // Nine units right and up puts the words clear of the circle, whose radius is 6.
    marks += text_element(x + 9, y - 9, "start", "first corner", {{"fill", std::string(kMark)}});
  }
  return marks;
}

// One line each: the file, the count and box, the checks, the file's first
// line, and where reading stopped (in red) when it stopped early.
std::string SvgPicture::caption() const {
  // The name, the first line and the words on stopping may hold characters XML reserves, so they
  // go through xml_text. The words on stopping must stay last, because the loop below knows them
  // by their position.
  const std::array<std::string, 5> lines{
      "Scene " + xml_text(facts_.scene_name, kLongestShown),
      std::to_string(facts_.triangles) + " triangles; box " + box_text(facts_.box),
      std::to_string(facts_.degenerate) + " degenerate (zero area); " +
          std::to_string(facts_.opposite) + " facing the other way, in orange; " +
          std::to_string(facts_.slivers) + " slivers of rounded coordinates; " +
          shape_words(facts_.shape),
      "First line: " + xml_text(facts_.first_line, kLongestShown),
      facts_.stopped.empty() ? std::string() : xml_text(facts_.stopped, 2 * kLongestShown),
  };
  std::string caption;
  double y = kCaptionTop;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Only the last can be empty, as the others begin with fixed words or a count. y moves on only
    // for lines written, so they stand at 460, 480, 500, 520 and, when reading stopped early, 540.
    if (lines[i].empty()) continue;
    const bool warning = i + 1 == lines.size();
    caption += text_element(kFirstViewLeft, y, "start", lines[i],
                            warning ? Attributes{{"fill", std::string(kMark)}} : Attributes{});
    y += kCaptionStep;
  }
  return caption;
}

// To be called once, after the last triangle, as it closes the svg element begin() opened. The
// pieces go out in painting order, the flat views first and the first-corner circles and caption
// last, so that the triangles do not cover the circles.
void SvgPicture::end() {
  std::string body;
  for (const Layers& layers : layers_) body += layer_elements(layers);
  file_.write(body);
  file_.write(oblique_.elements());
  file_.write(first_corner_marks() + caption() + "</svg>\n");
}

}  // namespace trivert
