#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trivert::bench {

// Outlines of about `corners` corners for the filling's measures, each with
// the usual seven header lines and CR LF line ends, the same bytes for the
// same count. Every ring repeats its first corner to close it.
struct Outline {
  std::string name;
  std::string list;
};

// A convex circle; a star of 1,000 points whose sides are cut into straight
// runs of corners; a comb of narrow teeth (half its corners reflex); a
// square plate with holes of 16 corners each in a grid; a circle with a
// hole touching every hundredth corner; the circle with its coordinates
// near 1e-160 and near 1e160, and the comb with x near 1e-160 and y near
// 1e160.
std::vector<Outline> outlines_of(std::size_t corners);

// A grid of `rooms` rooms of 4 corners, each sharing its walls with its
// neighbours.
std::string rooms_list(std::size_t rooms);

}  // namespace trivert::bench
