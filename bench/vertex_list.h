#pragma once

#include <cstddef>
#include <string>

namespace trivert::bench {

// A vertex list as a user's drawing program would write it: seven header
// lines, then `vertices` lines of three blank-separated coordinates, with a
// comment line and an empty line now and then. Every line ends with CR LF.
// The same count always gives the same bytes, so runs compare like with like.
// No line holds a comma or a double quote: each line is exactly one record.
std::string make_vertex_list(std::size_t vertices);

// The same list with a line feed alone at the end of each line.
std::string with_line_feeds(const std::string& list);

// The same points as a spreadsheet writes them for --points: a heading
// "x,y,z" instead of the header lines, "#" comments, commas between the
// numbers, CR LF line ends.
std::string as_point_list(const std::string& list);

// How many triangles the program writes for that list in each mode.
std::size_t polygon_triangles(std::size_t vertices);
std::size_t extrusion_triangles(std::size_t vertices);

}  // namespace trivert::bench
