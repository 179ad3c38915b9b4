#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// For tests: readers of OBJ and binary STL written from the formats' own
// descriptions, sharing nothing with the writers, so that what a writer
// wrote can be read back and compared corner for corner.
namespace trivert::testing {

using Texts = std::array<std::string, 3>;
using Point = std::array<float, 3>;

struct ObjFile {
  std::vector<std::string> comments;  // each "#" line after its "#" and blank
  std::vector<std::string> objects;
  std::vector<Texts> vertices;
  std::vector<std::array<std::size_t, 3>> faces;  // 1-based, as written
  // The three vertices of each face, by their coordinate texts.
  std::vector<std::array<Texts, 3>> triangles() const {
    std::vector<std::array<Texts, 3>> corners;
    for (const auto& face : faces) {
      std::array<Texts, 3> triangle;
      for (std::size_t i = 0; i < 3; ++i) triangle[i] = vertices.at(face[i] - 1);
      corners.push_back(triangle);
    }
    return corners;
  }
};

// Every line must end with LF alone; a line of another kind fails the test.
inline ObjFile read_obj(const std::string& content) {
  ObjFile obj;
  EXPECT_TRUE(content.empty() || content.back() == '\n');
  EXPECT_EQ(content.find('\r'), std::string::npos);
  std::istringstream lines(content);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "#") {
      obj.comments.push_back(line.size() > 2 ? line.substr(2) : "");
    } else if (kind == "o") {
      obj.objects.push_back(line.substr(2));
    } else if (kind == "v") {
      Texts v;
      words >> v[0] >> v[1] >> v[2];
      EXPECT_TRUE(words.eof() || (words >> std::ws).eof()) << line;
      obj.vertices.push_back(v);
    } else if (kind == "f") {
      std::array<std::size_t, 3> f{};
      words >> f[0] >> f[1] >> f[2];
      EXPECT_TRUE(!words.fail() && (words >> std::ws).eof()) << line;
      for (std::size_t index : f) EXPECT_TRUE(index >= 1 && index <= obj.vertices.size()) << line;
      obj.faces.push_back(f);
    } else {
      ADD_FAILURE() << "not an OBJ line: " << line;
    }
  }
  return obj;
}

struct StlTriangle {
  Point normal{};
  std::array<Point, 3> corners{};
  std::uint16_t attribute = 0;
};

struct StlFile {
  std::string header;  // the 80 bytes
  std::uint32_t count = 0;
  std::vector<StlTriangle> triangles;
};

inline std::uint32_t little_u32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The size must be exactly the header, the count and that many triangles.
inline StlFile read_stl(const std::string& content) {
  StlFile stl;
  if (content.size() < 84) {
    ADD_FAILURE() << "an STL file of " << content.size() << " bytes";
    return stl;
  }
  stl.header = content.substr(0, 80);
  stl.count = little_u32(content, 80);
  EXPECT_EQ(content.size(), 84 + 50 * std::size_t{stl.count});
  for (std::size_t at = 84; at + 50 <= content.size(); at += 50) {
    StlTriangle triangle;
    auto point = [&](std::size_t offset) {
      Point p;
      for (std::size_t i = 0; i < 3; ++i) {
        p[i] = std::bit_cast<float>(little_u32(content, at + offset + 4 * i));
      }
      return p;
    };
    triangle.normal = point(0);
    for (std::size_t i = 0; i < 3; ++i) triangle.corners[i] = point(12 + 12 * i);
    triangle.attribute =
        static_cast<std::uint16_t>(static_cast<unsigned char>(content[at + 48]) |
                                   static_cast<unsigned char>(content[at + 49]) << 8);
    stl.triangles.push_back(triangle);
  }
  return stl;
}

}  // namespace trivert::testing
