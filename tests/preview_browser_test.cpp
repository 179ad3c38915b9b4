// The preview's pictures as a web browser draws them: each is opened by a
// headless Chromium, its screenshot read back pixel by pixel and compared,
// at places worked out from the picture's own rectangles and polygons, with
// the colours the picture asks for there (a view's background, a filled
// triangle, one in the warning colour, the outline, a shaded face in 3-D).
// A picture that one renderer accepts and a browser draws wrongly (a wrong
// attribute dropped in silence, an order of painting lost) is caught here.
// Skipped where no Chromium is installed (TRIVERT_CHROMIUM names one).
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "program_runner.h"
#include "scene_layout.h"
#include "svg_paths.h"

namespace trivert::testing {
namespace {

using Rgb = std::array<int, 3>;

// An 8-bit RGB or RGBA picture, non-interlaced, as a screenshot is written.
struct Png {
  std::size_t width = 0;
  std::size_t height = 0;
  std::size_t channels = 0;
  std::vector<std::uint8_t> bytes;  // rows of width * channels, unfiltered

  Rgb at(std::size_t x, std::size_t y) const {
    const std::uint8_t* p = bytes.data() + (y * width + x) * channels;
    return {p[0], p[1], p[2]};
  }
};

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
  }
  return value;
}

int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the five filters of each row in place.
void unfilter(const std::vector<std::uint8_t>& raw, Png& png) {
  const std::size_t stride = png.width * png.channels;
  const std::size_t bpp = png.channels;
  png.bytes.assign(stride * png.height, 0);
  for (std::size_t y = 0; y < png.height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* in = raw.data() + y * (stride + 1) + 1;
    std::uint8_t* out = png.bytes.data() + y * stride;
    const std::uint8_t* up = y > 0 ? out - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= bpp ? out[i - bpp] : 0;
      const int b = up != nullptr ? up[i] : 0;
      const int c = (up != nullptr && i >= bpp) ? up[i - bpp] : 0;
      const int predictors[5] = {0, a, b, (a + b) / 2, paeth(a, b, c)};
      if (filter > 4) throw std::runtime_error("unknown PNG filter");
      out[i] = static_cast<std::uint8_t>(in[i] + predictors[filter]);
    }
  }
}

Png read_png(const std::string& file) {
  if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    throw std::runtime_error("not a PNG");
  }
  Png png;
  std::string compressed;
  for (std::size_t at = 8; at + 8 <= file.size();) {
    const std::uint32_t length = big_endian(file, at);
    const std::string type = file.substr(at + 4, 4);
    if (type == "IHDR") {
      png.width = big_endian(file, at + 8);
      png.height = big_endian(file, at + 12);
      const int depth = static_cast<unsigned char>(file[at + 16]);
      const int colour = static_cast<unsigned char>(file[at + 17]);
      const int interlace = static_cast<unsigned char>(file[at + 20]);
      if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) {
        throw std::runtime_error("a PNG form this reader does not take");
      }
      png.channels = colour == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      compressed += file.substr(at + 8, length);
    }
    at += 12 + length;
  }
  std::vector<std::uint8_t> raw(png.height * (1 + png.width * png.channels));
  uLongf size = raw.size();
  if (png.channels == 0 ||
      uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                 compressed.size()) != Z_OK ||
      size != raw.size()) {
    throw std::runtime_error("PNG data not inflated");
  }
  unfilter(raw, png);
  return png;
}

// Pictures built by hand, a row for each of the five filters.
TEST(PngReader, UndoesEachFilter) {
  // Sub, Paeth, up, in rows of two RGB pixels.
  const std::vector<std::uint8_t> raw{1, 10, 20, 30, 5, 5, 5, 4, 1, 1, 1,
                                      7, 7,  7,  2,  1, 2, 3, 4, 5, 6};
  Png png;
  png.width = 2;
  png.height = 3;
  png.channels = 3;
  unfilter(raw, png);
  EXPECT_EQ(png.at(0, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(png.at(1, 0), (Rgb{15, 25, 35}));
  // Paeth: the first pixel predicts from above; the second from left (11,
  // 21, 31), above (15, 25, 35) and above left (10, 20, 30): left + above -
  // above left lies nearest above.
  EXPECT_EQ(png.at(0, 1), (Rgb{11, 21, 31}));
  EXPECT_EQ(png.at(1, 1), (Rgb{22, 32, 42}));
  EXPECT_EQ(png.at(0, 2), (Rgb{12, 23, 34}));
  EXPECT_EQ(png.at(1, 2), (Rgb{26, 37, 48}));
  // None, then average: (left + above) / 2, left 0 for the first pixel.
  const std::vector<std::uint8_t> average{0, 1, 2, 3, 4, 5, 6, 3, 1, 1, 1, 1, 1, 1};
  png.height = 2;
  unfilter(average, png);
  EXPECT_EQ(png.at(0, 1), (Rgb{1, 2, 2}));
  EXPECT_EQ(png.at(1, 1), (Rgb{3, 4, 5}));
}

std::optional<std::string> chromium() {
  if (const char* set = std::getenv("TRIVERT_CHROMIUM"); set != nullptr && *set != '\0') {
    return std::string(set);
  }
  for (const char* name : {"chromium", "chromium-browser"}) {
    if (std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0) {
      return std::string(name);
    }
  }
  return std::nullopt;
}

// One start of the browser: the picture's screenshot at its own size.
Png screenshot(const std::string& browser, const TempFolder& folder, const std::string& picture) {
  const auto path = [&folder](const std::string& name) {
    return shell_quote((folder.path() / name).string());
  };
  std::filesystem::create_directory(folder.path() / ".profile");
  std::string command = "timeout 120 " + shell_quote(browser) +
                        " --headless --disable-gpu --disable-quic --no-first-run"
                        " --disable-background-networking --disable-component-update"
                        " --disable-sync --user-data-dir=" +
                        path(".profile") + " --screenshot=" + path(picture + ".png") +
                        " --window-size=1690,640 --hide-scrollbars"
                        " --force-device-scale-factor=1";
  if (geteuid() == 0) command += " --no-sandbox";
  command += " " + shell_quote("file://" + (folder.path() / picture).string()) + " >/dev/null 2>" +
             path(".browser");
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error("the browser failed: " + folder.read(".browser"));
  }
  return read_png(folder.read(picture + ".png"));
}

Rgb hex_colour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') throw std::runtime_error("colour " + text);
  Rgb rgb{};
  for (std::size_t i = 0; i < 3; ++i) rgb[i] = std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16);
  return rgb;
}

Rgb over(const Rgb& below, const Rgb& paint, double opacity) {
  Rgb mixed{};
  for (std::size_t i = 0; i < 3; ++i) {
    mixed[i] = static_cast<int>(std::lround(paint[i] * opacity + below[i] * (1 - opacity)));
  }
  return mixed;
}

// What the picture asks for at a point, painting its rectangles and then
// its paths' fills in order; nothing when a line is drawn within 2.5 pixels
// of it, where the rendering of edges would decide (the runs of whole
// pixels drawn crisp have no such edges: each pixel is its run's colour).
std::optional<Rgb> asked_colour(const std::vector<SvgRect>& rects,
                                const std::vector<SvgPath>& paths, Xy p) {
  Rgb colour{255, 255, 255};
  for (const SvgRect& rect : rects) {
    const double inset = std::min(
        {p.x - rect.x, rect.x + rect.width - p.x, p.y - rect.y, rect.y + rect.height - p.y});
    if (std::abs(inset) < 2.5) return std::nullopt;
    if (inset > 0 && rect.fill != "none") colour = hex_colour(rect.fill);
  }
  for (const SvgPath& path : paths) {
    if (!path.crisp && edge_distance(path, p) < 2.5 + path.stroke_width / 2) return std::nullopt;
    if (fills(path, p)) colour = over(colour, hex_colour(path.fill), path.opacity);
  }
  return colour;
}

struct Picture {
  std::string name;
  std::string svg;
  std::vector<SvgRect> rects;
  std::vector<SvgPath> paths;
  Png png;
};

int difference(const Rgb& a, const Rgb& b) {
  int most = 0;
  for (std::size_t i = 0; i < 3; ++i) most = std::max(most, std::abs(a[i] - b[i]));
  return most;
}

// The pixel whose centre is the point has the colour asked for there.
// Returns false when the point cannot be judged (an edge too near).
bool expect_colour_at(const Picture& picture, Xy p, const std::string& what) {
  const auto column = static_cast<std::size_t>(p.x);
  const auto row = static_cast<std::size_t>(p.y);
  const Xy centre{static_cast<double>(column) + 0.5, static_cast<double>(row) + 0.5};
  const std::optional<Rgb> asked = asked_colour(picture.rects, picture.paths, centre);
  if (!asked) return false;
  const Rgb drawn = picture.png.at(column, row);
  EXPECT_LE(difference(drawn, *asked), 3)
      << picture.name << ": " << what << " at " << column << "," << row << " drawn " << drawn[0]
      << " " << drawn[1] << " " << drawn[2] << ", asked " << (*asked)[0] << " " << (*asked)[1]
      << " " << (*asked)[2];
  return true;
}

// Judges the first of a few points inside a triangle (its centroid, then
// points nearer each corner) that can be judged.
bool expect_colour_inside(const Picture& picture, const Polygon& triangle,
                          const std::string& what) {
  if (triangle.size() != 3) return expect_colour_at(picture, centroid(triangle), what);
  static constexpr double kWeights[][3] = {
      {1. / 3, 1. / 3, 1. / 3}, {0.6, 0.2, 0.2},   {0.2, 0.6, 0.2},  {0.2, 0.2, 0.6},
      {0.45, 0.45, 0.1},        {0.1, 0.45, 0.45}, {0.45, 0.1, 0.45}};
  for (const auto& w : kWeights) {
    const Xy p{w[0] * triangle[0].x + w[1] * triangle[1].x + w[2] * triangle[2].x,
               w[0] * triangle[0].y + w[1] * triangle[1].y + w[2] * triangle[2].y};
    if (expect_colour_at(picture, p, what)) return true;
  }
  return false;
}

// Judges a point inside the largest polygon of each path filled `fill`
// that can be judged there; returns how many were judged.
int expect_faces(const Picture& picture, const std::string& fill, const std::string& what) {
  int judged = 0;
  for (const SvgPath& path : picture.paths) {
    if (path.fill != fill) continue;
    std::vector<Polygon> largest = path.polygons;
    std::sort(largest.begin(), largest.end(), [](const Polygon& a, const Polygon& b) {
      return std::abs(doubled_area(a)) > std::abs(doubled_area(b));
    });
    for (const Polygon& polygon : largest) {
      if (std::abs(doubled_area(polygon)) < 200) break;
      if (expect_colour_inside(picture, polygon, what)) {
        ++judged;
        break;
      }
    }
  }
  return judged;
}

// A point of each view's background, stepping in from its corners.
void expect_backgrounds(const Picture& picture) {
  const std::vector<SvgRect> views = svg_views(picture.svg);
  ASSERT_EQ(views.size(), 3U) << picture.name;
  for (const SvgRect& view : views) {
    bool judged = false;
    for (int step = 4; step < 60 && !judged; step += 3) {
      const Xy corner{view.x + step, view.y + view.height - step};
      const std::optional<Rgb> asked = asked_colour(picture.rects, picture.paths, corner);
      if (asked && *asked == hex_colour("#f7f7f7")) {
        judged = expect_colour_at(picture, corner, "the view's ground");
      }
    }
    EXPECT_TRUE(judged) << picture.name << ": no bare ground near the view's corner";
  }
}

// The middle pixel of the outline's runs (as many as 50) is drawn in its purple
// (within what the browser's colour handling makes of that purple).
void expect_outline(const Picture& picture) {
  int judged = 0;
  const Rgb purple = hex_colour("#7b1fa2");
  for (const SvgPath& path : picture.paths) {
    if (path.fill != "#7b1fa2") continue;
    for (std::size_t i = 0; i < path.polygons.size() && judged < 50; ++i) {
      const Polygon& run = path.polygons[i];
      const auto column = static_cast<std::size_t>((run[0].x + run[1].x) / 2);
      const auto row = static_cast<std::size_t>(run[0].y);
      const Xy centre{static_cast<double>(column) + 0.5, static_cast<double>(row) + 0.5};
      if (asked_colour(picture.rects, picture.paths, centre) != purple) continue;
      const Rgb drawn = picture.png.at(column, row);
      EXPECT_LE(difference(drawn, purple), 40)
          << picture.name << ": the outline at " << column << "," << row;
      ++judged;
    }
  }
  EXPECT_GE(judged, 1) << picture.name << ": no outline";
}

// Inside a solid plate from above: covered; inside its hole: the ground.
void expect_plate_and_hole(const Picture& picture) {
  const SvgRect above = svg_views(picture.svg).at(0);
  const Xy hole{above.x + above.width / 2, above.y + above.height / 2};
  const Xy plate{above.x + above.width / 2 - 2 * 340.0 / 4, hole.y};
  EXPECT_EQ(asked_colour(picture.rects, picture.paths, hole), hex_colour("#f7f7f7"));
  EXPECT_EQ(asked_colour(picture.rects, picture.paths, plate), hex_colour("#7fa7db"));
  EXPECT_TRUE(expect_colour_at(picture, hole, "the hole"));
  EXPECT_TRUE(expect_colour_at(picture, plate, "the plate"));
}

struct Case {
  const char* label;
  const char* picture;  // in examples/, or empty for the folded fan made here
  bool warning;
  bool outline;
};

class PreviewInABrowser : public ::testing::TestWithParam<Case> {};

TEST_P(PreviewInABrowser, DrawsWhatThePictureAsks) {
  const std::optional<std::string> browser = chromium();
  if (!browser) GTEST_SKIP() << "no chromium on PATH (install chromium or set TRIVERT_CHROMIUM)";
  TempFolder folder;
  Picture picture;
  picture.name = GetParam().label;
  if (*GetParam().picture != '\0') {
    picture.svg = read_file(examples_folder() / GetParam().picture);
  } else {
    folder.write("fold.vtx", kHeaderInput +
                                 "0 0 0\r\n4 0 0\r\n4 4 0\r\n3 4 0\r\n3 1 0\r\n1 1 0\r\n"
                                 "1 4 0\r\n0 4 0\r\n");
    ASSERT_EQ(run_with_arguments(folder, {"fold.vtx", "fold.inc"}).status, 0);
    ASSERT_EQ(run_with_arguments(folder, {"--preview", "fold.inc"}).status, 0);
    picture.svg = folder.read("fold.svg");
  }
  ASSERT_FALSE(picture.svg.empty());
  folder.write("picture.svg", picture.svg);
  picture.rects = svg_rects(picture.svg);
  picture.paths = svg_paths(picture.svg);
  picture.png = screenshot(*browser, folder, "picture.svg");
  ASSERT_EQ(picture.png.width, 1690U);
  ASSERT_EQ(picture.png.height, 640U);

  expect_backgrounds(picture);
  EXPECT_GE(expect_faces(picture, "#7fa7db", "a covered cell"), 1) << picture.name;
  if (GetParam().warning) {
    EXPECT_GE(expect_faces(picture, "#f26b0f", "a warning triangle"), 1) << picture.name;
  }
  if (GetParam().outline) expect_outline(picture);
  if (std::string(GetParam().label) == "plate_hole") expect_plate_and_hole(picture);
  const double in_3d = svg_views(picture.svg).at(2).x;
  std::vector<std::string> shades;
  for (const SvgPath& path : picture.paths) {
    if (!path.polygons.empty() && path.polygons[0][0].x >= in_3d &&
        std::find(shades.begin(), shades.end(), path.fill) == shades.end()) {
      shades.push_back(path.fill);
    }
  }
  int shaded = 0;
  for (const std::string& shade : shades) shaded += expect_faces(picture, shade, "a face in 3-D");
  EXPECT_GE(shaded, 1) << picture.name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PreviewInABrowser,
                         ::testing::Values(Case{"hexagon", "hexagon.svg", false, true},
                                           Case{"prism", "prism.svg", false, true},
                                           Case{"prism_solid", "prism-solid.svg", false, true},
                                           Case{"plate_hole", "plate-hole.svg", false, true},
                                           Case{"ushape_fan", "ushape-fan.svg", true, true},
                                           Case{"folded_fan", "", true, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
}  // namespace trivert::testing
