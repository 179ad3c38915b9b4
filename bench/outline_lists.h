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
// square plate with holes of 16 corners each in a grid.
std::vector<Outline> outlines_of(std::size_t corners);

}  // namespace trivert::bench
