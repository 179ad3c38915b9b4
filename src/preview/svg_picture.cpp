#include "preview/svg_picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "preview/preview_text.h"

namespace trivert {
namespace {

constexpr double kViewWidth = FlatView::kWidth;
constexpr double kViewHeight = FlatView::kHeight;
constexpr double kViewTop = 50;
constexpr std::array<double, 3> kViewLefts{80, 640, 1200};
constexpr double kLabelStep = 17;
constexpr double kCaptionTop = kViewTop + kViewHeight + 3 * kLabelStep + 30;
constexpr double kCaptionStep = 20;
constexpr std::size_t kLongestShown = 120;
constexpr std::string_view kMark = "#d10000";

constexpr std::array<const char*, 3> kAxisNames{"X", "Y", "Z"};

struct Escape {
  char c;
  std::string_view text;
};
constexpr std::array<Escape, 5> kEscapes{
    {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}}};

// A coordinate of the picture, with two decimals; every one lies within it.
std::string pixel(double value) {
  std::array<char, 48> text{};
  const std::to_chars_result written =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2);
  return {text.data(), written.ptr};
}

// One attribute of an element; the value is never text from the file.
struct Attribute {
  std::string_view name;
  std::string value;
};
using Attributes = std::vector<Attribute>;

std::string opening(std::string_view tag, const Attributes& attributes) {
  std::string text(1, '<');
  text.append(tag);
  for (const Attribute& attribute : attributes) {
    text += ' ';
    text.append(attribute.name);
    text += "=\"" + attribute.value + '"';
  }
  return text;
}

std::string empty_element(std::string_view tag, const Attributes& attributes) {
  return opening(tag, attributes) + "/>\n";
}

// A text element around `content`, which must already be escaped.
std::string text_element(double x, double y, std::string_view anchor, std::string_view content,
                         Attributes look = {}) {
  look.insert(look.begin(),
              {{"x", pixel(x)}, {"y", pixel(y)}, {"text-anchor", std::string(anchor)}});
  return opening("text", look) + ">" + std::string(content) + "</text>\n";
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
    {ShapeKind::kOther, "triangles of no fan and no walls, the edge of what they cover in purple"},
}};

std::string shape_words(ShapeKind shape) {
  const auto entry = std::find_if(kShapeWords.begin(), kShapeWords.end(),
                                  [&](const ShapeWords& e) { return e.shape == shape; });
  return std::string(entry->words);
}

// "X 0 to 3 (left to right)": the box along one axis of a view.
std::string axis_label(const Box& box, std::size_t axis, std::string_view way) {
  return std::string(kAxisNames[axis]) + " " + number_text(box.low[axis]) + " to " +
         number_text(box.high[axis]) + " (" + std::string(way) + ")";
}

// Text for an XML attribute or element: printable_text with & < > " ' escaped.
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

// Whether the scene's first triangle begins at the list's first vertex, as
// a fan's and walls' do; a filling's does not.
bool first_corner_known(ShapeKind shape) {
  return shape == ShapeKind::kFan || shape == ShapeKind::kWalls || shape == ShapeKind::kSolid;
}

}  // namespace

SvgPicture::SvgPicture(PictureFile& file, const PictureFacts& facts)
    : file_(file),
      facts_(facts),
      above_(facts.found.box, 0, 1),
      front_(facts.found.box, 0, 2),
      oblique_(facts.found.box) {}

std::string SvgPicture::frames() const {
  constexpr std::array<const char*, 3> kTitles{"From above: X to the right, Y up",
                                               "From the front: X to the right, Z up",
                                               "In 3-D: from the front, right and above"};
  std::string text;
  const Box& box = facts_.found.box;
  for (std::size_t view = 0; view < kViewLefts.size(); ++view) {
    const double left = kViewLefts[view];
    text += empty_element("rect", {{"x", pixel(left)},
                                   {"y", pixel(kViewTop)},
                                   {"width", pixel(kViewWidth)},
                                   {"height", pixel(kViewHeight)},
                                   {"fill", "#f7f7f7"},
                                   {"stroke", "#999"}});
    text += text_element(left, kViewTop - 12, "start", kTitles[view], {{"font-weight", "bold"}});
    if (box.empty) continue;
    std::array<std::string, 3> labels{};
    if (view < 2) {
      labels = {axis_label(box, 0, "left to right"),
                axis_label(box, view == 0 ? 1 : 2, "bottom to top"), ""};
    } else {
      labels = {"X to the right and front, Y to the right and back, Z up", "", ""};
    }
    double y = kViewTop + kViewHeight + kLabelStep;
    for (const std::string& label : labels) {
      if (!label.empty()) text += text_element(left, y, "start", label);
      y += kLabelStep;
    }
  }
  return text;
}

void SvgPicture::begin() {
  const std::string size = pixel(kWidth) + " " + pixel(kHeight);
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  head += opening("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                          {"width", pixel(kWidth)},
                          {"height", pixel(kHeight)},
                          {"viewBox", "0 0 " + size},
                          {"font-family", "sans-serif"},
                          {"font-size", "13"}}) +
          ">\n";
  head += empty_element("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "#ffffff"}});
  file_.write(head + frames());
}

void SvgPicture::draw(const Triangle& triangle, bool warning, const OutlineStep& outline) {
  above_.draw(triangle, warning);
  front_.draw(triangle, warning);
  oblique_.draw(triangle, warning);
  above_.add_outline(triangle, outline);
}

// A ring round the first corner in each flat view, its words beside it on
// the side where they stay inside the view.
std::string SvgPicture::first_corner_marks() const {
  std::string marks;
  if (!facts_.found.first_corner || !first_corner_known(facts_.found.shape)) return marks;
  const std::array<const FlatView*, 2> views{&above_, &front_};
  for (std::size_t view = 0; view < views.size(); ++view) {
    const PixelPoint at = views[view]->fit().place(*facts_.found.first_corner);
    const double x = kViewLefts[view] + at.x;
    const double y = kViewTop + at.y;
    marks += empty_element("circle", {{"cx", pixel(x)},
                                      {"cy", pixel(y)},
                                      {"r", "6"},
                                      {"fill", "none"},
                                      {"stroke", std::string(kMark)},
                                      {"stroke-width", "2"}});
    const bool right = at.x < kViewWidth - 90;
    const bool below = at.y < 24;
    marks += text_element(right ? x + 9 : x - 9, below ? y + 20 : y - 9, right ? "start" : "end",
                          "first corner", {{"fill", std::string(kMark)}});
  }
  return marks;
}

// One line each: the file, the count and box, the checks, the colours, the
// file's first line, and where reading stopped (in red) when it stopped early.
std::string SvgPicture::caption() const {
  const Findings& found = facts_.found;
  const std::array<std::string, 7> lines{
      "Scene " + xml_text(facts_.scene_name, kLongestShown),
      std::to_string(found.triangles) + " triangles; box " + box_text(found.box),
      shape_words(found.shape) + (first_corner_known(found.shape) || found.triangles == 0
                                      ? ""
                                      : "; the list's first vertex is not known from them"),
      std::to_string(found.degenerate) + " degenerate (zero area); " +
          std::to_string(found.opposite) + " facing the other way, in orange; " +
          std::to_string(found.slivers) + " slivers of rounded coordinates",
      "Light blue: covered; dark blue: covered by more than one triangle facing the same way, "
      "an overlap (in a flat scene); red ring: the first corner",
      "First line: " + xml_text(facts_.first_line, kLongestShown),
      facts_.stopped.empty() ? std::string() : xml_text(facts_.stopped, 2 * kLongestShown),
  };
  std::string caption;
  double y = kCaptionTop;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const bool warning = i + 1 == lines.size();
    caption += text_element(kViewLefts[0], y, "start", lines[i],
                            warning ? Attributes{{"fill", std::string(kMark)}} : Attributes{});
    y += kCaptionStep;
  }
  return caption;
}

void SvgPicture::end() {
  const ShapeKind shape = facts_.found.shape;
  if (!first_corner_known(shape)) above_.outline_covered();
  const bool flat = shape != ShapeKind::kWalls && shape != ShapeKind::kSolid;
  file_.write(above_.elements(kViewLefts[0], kViewTop, flat));
  file_.write(front_.elements(kViewLefts[1], kViewTop, flat));
  file_.write(oblique_.elements(kViewLefts[2], kViewTop));
  file_.write(first_corner_marks() + caption() + "</svg>\n");
}

}  // namespace trivert
