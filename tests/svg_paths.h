#pragma once

// The shapes of a picture the preview wrote, read back from its SVG text by
// the end-to-end tests: the view rectangles and every path element with its
// colours and its polygons, in the order they are painted. Only the few
// forms the preview writes are read (M with absolute points, h, v, z); a
// path the reader does not follow raises std::runtime_error, so that a test
// never judges a picture it misread.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace trivert::testing {

struct Xy {
  double x = 0;
  double y = 0;
};

using Polygon = std::vector<Xy>;

struct SvgPath {
  std::string fill;    // "none" for a line only
  double opacity = 1;  // of the fill
  std::string stroke;  // empty when not stroked
  double stroke_width = 0;
  bool closed = false;  // each polygon closed with z
  bool crisp = false;   // shape-rendering="crispEdges": runs of whole pixels, drawn unblended
  std::vector<Polygon> polygons;
};

struct SvgRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  std::string fill;
};

// The value of `name` in the element starting at `at`, empty when absent.
inline std::string svg_attribute(const std::string& svg, std::size_t at, const std::string& name) {
  const std::size_t end = svg.find('>', at);
  const std::size_t found = svg.find(" " + name + "=\"", at);
  if (found == std::string::npos || found > end) return "";
  const std::size_t from = found + name.size() + 3;
  return svg.substr(from, svg.find('"', from) - from);
}

inline std::vector<Polygon> svg_polygons(const std::string& data, bool& closed) {
  std::vector<Polygon> polygons;
  const char* p = data.c_str();
  closed = false;
  auto number = [&p]() {
    char* after = nullptr;
    const double value = std::strtod(p, &after);
    if (after == p) throw std::runtime_error("path data not read at: " + std::string(p));
    p = after;
    return value;
  };
  while (*p != '\0') {
    const char command = *p++;
    if (command == 'M') {
      polygons.emplace_back();
      while (*p != '\0' && (std::isdigit(static_cast<unsigned char>(*p)) != 0 || *p == '-' ||
                            *p == ' ' || *p == '.')) {
        if (*p == ' ') {
          ++p;
          continue;
        }
        const double x = number();
        polygons.back().push_back({x, number()});
      }
    } else if ((command == 'h' || command == 'v') && !polygons.empty() &&
               !polygons.back().empty()) {
      Xy next = polygons.back().back();
      (command == 'h' ? next.x : next.y) += number();
      polygons.back().push_back(next);
    } else if (command == 'z') {
      closed = true;
    } else {
      throw std::runtime_error("path command not read: " + std::string(1, command));
    }
  }
  return polygons;
}

inline std::vector<SvgPath> svg_paths(const std::string& svg) {
  std::vector<SvgPath> paths;
  for (std::size_t at = svg.find("<path "); at != std::string::npos;
       at = svg.find("<path ", at + 1)) {
    SvgPath path;
    path.fill = svg_attribute(svg, at, "fill");
    const std::string opacity = svg_attribute(svg, at, "fill-opacity");
    path.opacity = opacity.empty() ? 1 : std::stod(opacity);
    path.stroke = svg_attribute(svg, at, "stroke");
    const std::string width = svg_attribute(svg, at, "stroke-width");
    path.stroke_width = path.stroke.empty() ? 0 : (width.empty() ? 1 : std::stod(width));
    path.crisp = svg_attribute(svg, at, "shape-rendering") == "crispEdges";
    path.polygons = svg_polygons(svg_attribute(svg, at, "d"), path.closed);
    paths.push_back(path);
  }
  return paths;
}

inline std::vector<SvgRect> svg_rects(const std::string& svg) {
  std::vector<SvgRect> rects;
  for (std::size_t at = svg.find("<rect "); at != std::string::npos;
       at = svg.find("<rect ", at + 1)) {
    const std::string x = svg_attribute(svg, at, "x");
    if (x.empty()) continue;  // the whole picture's background
    rects.push_back({std::stod(x), std::stod(svg_attribute(svg, at, "y")),
                     std::stod(svg_attribute(svg, at, "width")),
                     std::stod(svg_attribute(svg, at, "height")), svg_attribute(svg, at, "fill")});
  }
  return rects;
}

// The three views' frames, left to right: the rectangles filled #f7f7f7.
inline std::vector<SvgRect> svg_views(const std::string& svg) {
  std::vector<SvgRect> views;
  for (const SvgRect& rect : svg_rects(svg)) {
    if (rect.fill == "#f7f7f7") views.push_back(rect);
  }
  return views;
}

// Twice the signed area (positive when the corners turn clockwise on the
// screen, whose Y points down).
inline double doubled_area(const Polygon& polygon) {
  double sum = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Xy& a = polygon[i];
    const Xy& b = polygon[(i + 1) % polygon.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

inline Xy centroid(const Polygon& polygon) {
  Xy sum;
  for (const Xy& p : polygon) {
    sum.x += p.x / static_cast<double>(polygon.size());
    sum.y += p.y / static_cast<double>(polygon.size());
  }
  return sum;
}

// Winding of the polygon around the point (nonzero: inside).
inline int winding(const Polygon& polygon, Xy p) {
  int wind = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Xy& a = polygon[i];
    const Xy& b = polygon[(i + 1) % polygon.size()];
    const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    if (a.y <= p.y && b.y > p.y && side > 0) ++wind;
    if (b.y <= p.y && a.y > p.y && side < 0) --wind;
  }
  return wind;
}

inline bool fills(const SvgPath& path, Xy p) {
  if (path.fill == "none") return false;
  int wind = 0;
  for (const Polygon& polygon : path.polygons) wind += winding(polygon, p);
  return wind != 0;
}

inline double segment_distance(Xy a, Xy b, Xy p) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// How near the point comes to any edge the path draws or fills up to.
inline double edge_distance(const SvgPath& path, Xy p) {
  double nearest = INFINITY;
  for (const Polygon& polygon : path.polygons) {
    const std::size_t edges =
        path.closed || path.fill != "none" ? polygon.size() : polygon.size() - 1;
    for (std::size_t i = 0; i < edges; ++i) {
      nearest =
          std::fmin(nearest, segment_distance(polygon[i], polygon[(i + 1) % polygon.size()], p));
    }
  }
  return nearest;
}

}  // namespace trivert::testing
