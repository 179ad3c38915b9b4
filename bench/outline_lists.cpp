#include "outline_lists.h"

#include <cmath>
#include <cstdio>

namespace trivert::bench {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
  double x, y;
};

std::string header() {
  std::string text;
  for (int line = 1; line <= 7; ++line)
    text += "/* outline for the filling: line " + std::to_string(line) + " */\r\n";
  return text;
}

// How the coordinates are written: as they are, or each with a power of ten
// after it (x and y each their own), as in 1.500e-160.
struct Scale {
  const char* x = "";
  const char* y = "";
};

void append(std::string& list, Point p, Scale scale = {}) {
  char line[96];
  std::snprintf(line, sizeof line, "%.3f%s %.3f%s 0\r\n", p.x, scale.x, p.y, scale.y);
  list += line;
}

void append_ring(std::string& list, const std::vector<Point>& ring, Scale scale = {}) {
  for (const Point& p : ring) append(list, p, scale);
  append(list, ring.front(), scale);
}

std::vector<Point> circle(std::size_t corners, Point centre, double radius) {
  std::vector<Point> ring;
  for (std::size_t k = 0; k < corners; ++k) {
    const double angle = 2 * kPi * static_cast<double>(k) / static_cast<double>(corners);
    ring.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return ring;
}

std::vector<Point> star(std::size_t corners) {
  constexpr std::size_t kPoints = 1000;
  // Each of the 2000 sides gets the same whole number of corners, so the total is rounded down to
  // a multiple of 2000, and never falls below 2000: 5,000 wanted gives 2 a side, 4,000 in all.
  const std::size_t per_side = std::max<std::size_t>(1, corners / (2 * kPoints));
  std::vector<Point> tips;
  for (std::size_t k = 0; k < 2 * kPoints; ++k) {
    const double angle = kPi * static_cast<double>(k) / kPoints;
    const double radius = k % 2 == 0 ? 1000.0 : 900.0;
    tips.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  std::vector<Point> ring;
  for (std::size_t k = 0; k < tips.size(); ++k) {
    const Point a = tips[k];
    const Point b = tips[(k + 1) % tips.size()];
    // Step 0 is the tip itself and t stays below 1, so the next tip is added only by its own side
    // and no corner appears twice.
    for (std::size_t step = 0; step < per_side; ++step) {
      const double t = static_cast<double>(step) / static_cast<double>(per_side);
      ring.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
  }
  return ring;
}

// Four corners a tooth, plus the start and three that close the base strip below y = 0: 1,000
// wanted gives 250 teeth and 1,004 corners.
std::vector<Point> comb(std::size_t corners) {
  const std::size_t teeth = std::max<std::size_t>(1, corners / 4);
  std::vector<Point> ring{{0, 0}};
  for (std::size_t k = 0; k < teeth; ++k) {
    const double x = 2.0 * static_cast<double>(k);
    ring.push_back({x + 1, 0});
    ring.push_back({x + 1, 50});
    ring.push_back({x + 2, 50});
    ring.push_back({x + 2, 0});
  }
  ring.push_back({2.0 * static_cast<double>(teeth) + 1, 0});
  ring.push_back({2.0 * static_cast<double>(teeth) + 1, -1});
  ring.push_back({0, -1});
  return ring;
}

std::string plate(std::size_t corners) {
  // Rounding down and adding 1 makes at least one hole: for 10,000 corners, sqrt(625) + 1 = 26
  // holes a side, so 676 holes with 10,816 corners, and 4 for the border. Each hole of radius 3
  // sits in the middle of a 10 by 10 cell, which keeps neighbouring holes 4 apart and 2 from the
  // border.
  const auto side = static_cast<std::size_t>(std::sqrt(static_cast<double>(corners) / 16.0)) + 1;
  const double size = 10.0 * static_cast<double>(side);
  std::string list = header();
  append_ring(list, {{0, 0}, {size, 0}, {size, size}, {0, size}});
  for (std::size_t row = 0; row < side; ++row) {
    for (std::size_t column = 0; column < side; ++column) {
      append_ring(
          list,
          circle(16, {10.0 * static_cast<double>(column) + 5, 10.0 * static_cast<double>(row) + 5},
                 3));
    }
  }
  return list;
}

std::string one_ring(const std::vector<Point>& ring, Scale scale = {}) {
  std::string list = header();
  append_ring(list, ring, scale);
  return list;
}

// A circle whose every hundredth corner is the tip of a small triangular
// hole reaching in from it.
std::string touching_holes(std::size_t corners) {
  const std::size_t holes = std::max<std::size_t>(1, corners / 100);
  const std::size_t around = corners - 3 * holes;
  // Large enough that the holes' corners stay clear of the rounding to
  // thousandths.
  constexpr double kRadius = 1e6;
  const std::vector<Point> outline = circle(around, {0, 0}, kRadius);
  std::string list = header();
  append_ring(list, outline);
  const std::size_t step = around / holes;
  for (std::size_t k = 0; k < holes; ++k) {
    const Point tip = outline[k * step];
    const double angle = 2 * kPi * static_cast<double>(k * step) / static_cast<double>(around);
    const double across = 0.3 * 2 * kPi * kRadius / static_cast<double>(around);
    const Point inward{-std::cos(angle), -std::sin(angle)};
    const Point side{-inward.y * across, inward.x * across};
    append_ring(list,
                {tip,
                 {tip.x + 5 * across * inward.x - side.x, tip.y + 5 * across * inward.y - side.y},
                 {tip.x + 5 * across * inward.x + side.x, tip.y + 5 * across * inward.y + side.y}});
  }
  return list;
}

}  // namespace

std::vector<Outline> outlines_of(std::size_t corners) {
  return {
      {"circle", one_ring(circle(corners, {0, 0}, 1000))},
      {"star", one_ring(star(corners))},
      {"comb", one_ring(comb(corners))},
      {"plate", plate(corners)},
      {"touching holes", touching_holes(corners)},
      {"circle e-160", one_ring(circle(corners, {0, 0}, 1000), {"e-160", "e-160"})},
      {"circle e160", one_ring(circle(corners, {0, 0}, 1000), {"e160", "e160"})},
      {"comb e-160/e160", one_ring(comb(corners), {"e-160", "e160"})},
  };
}

std::string rooms_list(std::size_t rooms) {
  const auto side = static_cast<std::size_t>(std::sqrt(static_cast<double>(rooms)));
  std::string list = header();
  for (std::size_t i = 0; i < side; ++i) {
    for (std::size_t j = 0; j < (rooms + side - 1) / side && i * side + j < rooms; ++j) {
      const double x = 4.0 * static_cast<double>(i);
      const double y = 3.0 * static_cast<double>(j);
      std::vector<Point> room{{x, y}, {x + 4, y}, {x + 4, y + 3}, {x, y + 3}};
      // Every other room the other way round, starting at its far corner,
      // so that no room starts where the one before it closed.
      if ((i + j) % 2 == 1) room = {room[2], room[1], room[0], room[3]};
      append_ring(list, room);
    }
  }
  return list;
}

}  // namespace trivert::bench
