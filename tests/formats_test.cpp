// --format obj and --format stl against the built program: the same
// triangles as the scene, read back by readers written here, and by real
// mesh tools (assimp, admesh) where the machine has them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "random_list.h"
#include "scene_layout.h"
#include "warning_lines.h"

namespace trivert::testing {
namespace {

using Texts = std::array<std::string, 3>;  // X, Y and Z of one corner
using TextTriangle = std::array<Texts, 3>;

// Splits on whitespace of any kind, so a run of blanks is one separator and a trailing CR
// disappears. An empty or blank line gives an empty list, and a caller's at(0) then throws, which
// fails the test.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> found;
  for (std::string word; in >> word;) found.push_back(word);
  return found;
}

// The corners of the scene's triangles, each as its three coordinate texts.
std::vector<TextTriangle> scene_triangles(const std::string& scene) {
  std::vector<TextTriangle> triangles;
  for (const auto& texts : triangle_texts(scene)) {
    TextTriangle triangle;
    for (std::size_t k = 0; k < 3; ++k) {
      // Words past the third are ignored; fewer than three make at() throw.
      const std::vector<std::string> w = words(texts[k]);
      triangle[k] = {w.at(0), w.at(1), w.at(2)};
    }
    triangles.push_back(triangle);
  }
  return triangles;
}

// The faces hold the coordinate texts their indices lead to, not the indices, so they compare
// directly with what scene_triangles returns. The vertices keep file order and repeats, because a
// face index is a position in that list.
struct Obj {
  std::vector<std::string> comments;
  std::string object;
  std::vector<Texts> vertices;
  std::vector<TextTriangle> faces;
  bool only_lf = true;
};

Obj read_obj(const std::string& bytes) {
  Obj obj;
  // Checked on the raw bytes, since words() would swallow a CR before anyone saw it.
  obj.only_lf = bytes.find('\r') == std::string::npos;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> w = words(line);
    if (line.starts_with("#")) {
      obj.comments.push_back(line);
    } else if (w.at(0) == "o") {
      // A second object line would replace the first, and a line of a kind not named in this chain
      // is passed over.
      obj.object = w.at(1);
    } else if (w.at(0) == "v") {
      obj.vertices.push_back({w.at(1), w.at(2), w.at(3)});
    } else if (w.at(0) == "f") {
      TextTriangle face;
      for (std::size_t k = 0; k < 3; ++k) {
        // Indices count from 1 and refer only to vertices written before.
        const std::size_t index = std::stoul(w.at(k + 1));
        EXPECT_GE(index, 1u);
        // The size is the number of vertices read so far, so a reference forward fails even if
        // that vertex comes later. With 4 read, index 4 gives vertices[3]. EXPECT lets the code go
        // on, but at() below throws for 5, and for 0, where index - 1 wraps to a huge number.
        EXPECT_LE(index, obj.vertices.size());
        face[k] = obj.vertices.at(index - 1);
      }
      obj.faces.push_back(face);
    }
  }
  return obj;
}

using FloatCorner = std::array<float, 3>;
struct StlFacet {
  FloatCorner normal;
  std::array<FloatCorner, 3> corners;
};

// Puts the bytes together by shifts, lowest first, so the result does not depend on the byte order
// of the machine. The bytes 00 00 80 3F give the bits 0x3F800000, which is 1.0.
float little_float(const std::string& bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    // Without the step through unsigned char, a byte such as 0x80 could be negative and fill the
    // higher bits with ones.
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + k))) << (8 * k);
  }
  float value = 0;
  // Copies the bits unchanged; a cast would convert the integer's value instead.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Expects 80 bytes of header, a count of 4 bytes, then 50 bytes for each facet. A file shorter
// than 84 bytes makes at() throw while the count is read.
std::vector<StlFacet> read_stl(const std::string& bytes, std::string& header) {
  header = bytes.substr(0, 80);
  std::uint32_t count = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    count |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(80 + k))) << (8 * k);
  }
  // Two facets need 84 + 100 = 184 bytes. The count is widened before the multiplication, which
  // could overflow 32 bits.
  EXPECT_EQ(bytes.size(), 84 + 50 * std::size_t{count});
  std::vector<StlFacet> facets;
  // The second condition stops at the last whole facet when the count promises more than the file
  // holds: a count of 3 in 184 bytes gives two facets, as the third would end at 234.
  for (std::size_t n = 0; n < count && 84 + 50 * (n + 1) <= bytes.size(); ++n) {
    const std::size_t at = 84 + 50 * n;
    StlFacet facet{};
    for (std::size_t k = 0; k < 3; ++k) facet.normal[k] = little_float(bytes, at + 4 * k);
    for (std::size_t c = 0; c < 3; ++c) {
      for (std::size_t k = 0; k < 3; ++k) {
        // The corners follow the 12 bytes of the normal, 12 bytes each. For the second facet at
        // 134, Y of the last corner is at 134 + 12 + 24 + 4 = 174.
        facet.corners[c][k] = little_float(bytes, at + 12 + 12 * c + 4 * k);
      }
    }
    // Twelve floats fill the first 48 bytes; the two bytes left in the record must be zero.
    EXPECT_EQ(bytes[at + 48], 0);
    EXPECT_EQ(bytes[at + 49], 0);
    facets.push_back(facet);
  }
  return facets;
}

// The test's lists hold plain decimals, for which the C library's reading is
// the nearest single.
float single_of(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

struct Case {
  const char* name;
  std::string list;
  std::vector<std::string> mode;  // the options before the names
};

std::vector<Case> cases() {
  return {
      {"hexagon", read_file(examples_folder() / "hexagon.vtx"), {}},
      {"prism", read_file(examples_folder() / "prism.vtx"), {"--extrude", "2.5"}},
      {"random_fan", random_list(200, 7, Spellings::kPlainDecimals), {}},
      {"random_walls", random_list(120, 8, Spellings::kPlainDecimals), {"--extrude", "-3.25"}},
  };
}

// Takes the options by value, so a case's mode stays as it was for the next run.
std::vector<std::string> with(std::vector<std::string> options,
                              std::initializer_list<std::string> rest) {
  options.insert(options.end(), rest);
  return options;
}

std::size_t count_after(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  // A missing label counts as 0, so the caller's comparison fails and shows the tool's text
  // instead of an exception.
  if (at == std::string::npos) return 0;
  return std::stoul(text.substr(at + label.size()));
}

TEST(Formats, ObjHoldsTheScenesTrianglesCornerForCorner) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("in.vtx", c.list);
    // The default format, run with the same mode, supplies the reference for the comparison below.
    ASSERT_EQ(run_with_arguments(folder, with(c.mode, {"in.vtx", "out.inc"})).status, 0);
    const RunResult run = run_with_arguments(
        folder, with(c.mode, {"--format", "obj", "--name", "Part_1", "in.vtx", "out.obj"}));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(failure_lines(run.errors), "");
    const Obj obj = read_obj(folder.read("out.obj"));
    EXPECT_TRUE(obj.only_lf);
    EXPECT_EQ(obj.object, "Part_1");
    EXPECT_EQ(obj.comments.size(), 7u);
    // Compares texts, not numbers: "1.50" against "1.5" fails, and so does a change in the order
    // of triangles or corners.
    EXPECT_EQ(obj.faces, scene_triangles(folder.read("out.inc")));
  }
}

TEST(Formats, StlHoldsTheNearestSinglesOfTheScenesCorners) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("in.vtx", c.list);
    ASSERT_EQ(run_with_arguments(folder, with(c.mode, {"in.vtx", "out.inc"})).status, 0);
    const RunResult run =
        run_with_arguments(folder, with(c.mode, {"--format=stl", "in.vtx", "out.stl"}));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string header;
    const std::vector<StlFacet> facets = read_stl(folder.read("out.stl"), header);
    // Many readers take a file that begins with "solid" for the text form of STL, so the first
    // word matters.
    EXPECT_TRUE(header.starts_with("Name"));
    const std::vector<TextTriangle> triangles = scene_triangles(folder.read("out.inc"));
    // Must stop the test here, because the loop uses one index for both lists.
    ASSERT_EQ(facets.size(), triangles.size());
    for (std::size_t n = 0; n < facets.size(); ++n) {
      for (std::size_t corner = 0; corner < 3; ++corner) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
          // Exact equality is meant: the neighbouring single is already wrong.
          EXPECT_EQ(facets[n].corners[corner][axis], single_of(triangles[n][corner][axis]));
        }
      }
      // The normal is a unit vector across the triangle, or zero when it has
      // no area.
      const auto& p = facets[n].corners;
      // The edges come from the singles in the file, so the normal is judged against the geometry
      // the file holds. Corners (0,0,0), (2,0,0), (0,3,0) give the cross product (0,0,6), length 6
      // and normal (0,0,1).
      const std::array<double, 3> u{p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const std::array<double, 3> v{p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
      const std::array<double, 3> cross{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                        u[0] * v[1] - u[1] * v[0]};
      const double length = std::hypot(cross[0], cross[1], cross[2]);
      const auto& normal = facets[n].normal;
      // Kept apart because dividing by a zero length gives no number to compare with.
      if (length == 0) {
        EXPECT_EQ(normal, (FloatCorner{0, 0, 0}));
      } else {
        for (std::size_t axis = 0; axis < 3; ++axis) {
          // The tolerance allows for rounding, but a normal on the wrong side of the triangle
          // fails.
          EXPECT_NEAR(normal[axis], cross[axis] / length, 1e-5);
        }
      }
    }
  }
}

// Real readers of the formats take the files and count what the test
// expects: assimp joins corners at one place (and, for STL, of one normal).
TEST(Formats, MeshToolsReadThemWithTheExpectedCounts) {
  if (!has_tool("assimp") || !has_tool("admesh")) GTEST_SKIP() << "assimp or admesh missing";
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("in.vtx", c.list);
    ASSERT_EQ(
        run_with_arguments(folder, with(c.mode, {"--format", "obj", "in.vtx", "m.obj"})).status, 0);
    ASSERT_EQ(
        run_with_arguments(folder, with(c.mode, {"--format", "stl", "in.vtx", "m.stl"})).status, 0);
    const Obj obj = read_obj(folder.read("m.obj"));
    std::string header;
    const std::vector<StlFacet> facets = read_stl(folder.read("m.stl"), header);
    const std::set<Texts> places(obj.vertices.begin(), obj.vertices.end());
    // A corner where three faces of different normals meet counts three times, while triangles
    // with equal normals share it.
    std::set<std::pair<FloatCorner, FloatCorner>> stl_corners;
    for (const StlFacet& facet : facets) {
      for (const FloatCorner& corner : facet.corners) stl_corners.insert({corner, facet.normal});
    }
    const std::string obj_info = tool_output(folder, "assimp info m.obj");
    // The line feed in the label ties it to the start of a line.
    EXPECT_EQ(count_after(obj_info, "\nFaces:"), obj.faces.size()) << obj_info;
    EXPECT_EQ(count_after(obj_info, "\nVertices:"), places.size()) << obj_info;
    const std::string stl_info = tool_output(folder, "assimp info m.stl");
    EXPECT_EQ(count_after(stl_info, "\nFaces:"), facets.size()) << stl_info;
    EXPECT_EQ(count_after(stl_info, "\nVertices:"), stl_corners.size()) << stl_info;
    // admesh mends what it reads, which takes it very long on the random
    // lists' crossing triangles; the examples are what it is for.
    if (c.list.find("/*") == std::string::npos) continue;
    // A run cut off after 60 seconds lacks the expected lines, so it fails instead of hanging the
    // suite.
    const std::string checked = tool_output(folder, "timeout 60 admesh m.stl");
    EXPECT_NE(checked.find("Binary STL file"), std::string::npos) << checked;
    EXPECT_EQ(count_after(checked, "Number of facets                 :"), facets.size()) << checked;
  }
}

// Every spelling the scanner reads reaches OBJ as a number of the one form
// every reader takes: the common ones as written, the others as the
// shortest decimal of their value; assimp reads the file back, each vertex
// a place of its own.
TEST(Formats, ObjWritesEverySpellingAsANumber) {
  struct Spelling {
    const char* text;
    const char* written;
  };
  const Spelling spellings[] = {
      {"2.5", "2.5"},     {"-0.75", "-0.75"},   {"+3", "+3"},       {"000012", "000012"},
      {"1e5", "1e5"},     {"2.5E-2", "2.5E-2"}, {"-0", "-0"},       {".5", "0.5"},
      {"-.25", "-0.25"},  {"5.", "5"},          {"1D1", "10"},      {"1d-1", "0.1"},
      {"1.5D+3", "1500"}, {"&H10", "16"},       {"&h1F", "31"},     {"&O17", "15"},
      {"&17", "15"},      {"&HFFFF", "-1"},     {"5!", "5"},        {"1.5#", "1.5"},
      {"7%", "7"},        {"&H10&", "16"},      {"3.25e2!", "325"}, {".5e1", "5"},
      {"1.e2", "100"},    {"1E", "1"},          {"1e22", "1e22"},   {"1D22", "1e+22"},
  };
  std::string list = kHeaderInput;
  for (std::size_t n = 0; n < std::size(spellings); ++n) {
    list += std::string(spellings[n].text) + " " + std::to_string(n) + " 0\r\n";
  }
  TempFolder folder;
  folder.write("in.vtx", list);
  const RunResult run = run_with_arguments(folder, {"--format", "obj", "in.vtx", "m.obj"});
  EXPECT_EQ(run.status, 0) << run.errors;
  const Obj obj = read_obj(folder.read("m.obj"));
  ASSERT_EQ(obj.vertices.size(), std::size(spellings));
  for (std::size_t n = 0; n < obj.vertices.size(); ++n) {
    SCOPED_TRACE(spellings[n].text);
    EXPECT_EQ(obj.vertices[n][0], spellings[n].written);
  }
  if (!has_tool("assimp")) GTEST_SKIP() << "assimp missing";
  const std::string info = tool_output(folder, "assimp info m.obj");
  EXPECT_EQ(count_after(info, "\nVertices:"), std::size(spellings)) << info;
  EXPECT_EQ(count_after(info, "\nFaces:"), std::size(spellings) - 2) << info;
}

// A coordinate that is no number read whole stops OBJ and STL at the line
// its record starts on, and nothing of it reaches the file: tabs for
// blanks, a letter O, a quoted record that would smuggle in an OBJ line or
// a line continuation, digits on two lines.
TEST(Formats, ACoordinateThatIsNoNumberStopsAtItsLine) {
  struct Bad {
    const char* what;
    std::string vertices;
    std::string line;
  };
  const Bad bads[] = {
      {"tabs", "6\t3\t0\r\n1\t2\t0\r\n4\t4\t0\r\n", "8"},
      {"a letter O", "0 0 0\r\n1 O 0\r\n1 1 0\r\n", "9"},
      {"an OBJ line in quotes", "0 0 0\r\n1 0 0\r\n\"1 1 0\r\nmtllib evil.mtl\"\r\n", "10"},
      {"a line continuation", "0 0 0\r\n1 0 0\r\n1 1 0\\\r\n", "10"},
      {"digits on two lines", "0 0 0\r\n1 0 0\r\n\"1 1 1\r\n2\"\r\n", "10"},
      {"after a comma", "0 0 0\r\n1 0 0,1 O 0\r\n", "9:7"},
  };
  for (const Bad& bad : bads) {
    for (const char* format : {"obj", "stl"}) {
      SCOPED_TRACE(std::string(bad.what) + " " + format);
      TempFolder folder;
      folder.write("in.vtx", kHeaderInput + bad.vertices);
      const RunResult run = run_with_arguments(folder, {"--format", format, "in.vtx", "m"});
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(run.errors.ends_with("trivert: in.vtx:" + bad.line + ": Type mismatch\n"))
          << run.errors;
      EXPECT_EQ(run.errors.find("goes into the scene"), std::string::npos) << run.errors;
      if (std::string(format) != "obj") continue;
      const std::string written = folder.read("m");
      EXPECT_EQ(written.find("mtllib"), std::string::npos) << written;
      EXPECT_EQ(written.find('\t'), std::string::npos) << written;
      EXPECT_EQ(written.find("0\\"), std::string::npos) << written;
    }
  }
}

// A full disk stops both formats with their line and status 1; the old file
// is left as it was.
TEST(Formats, AFullDiskIsAFailureInBothFormats) {
  TempFolder folder;
  folder.write("in.vtx", random_list(20000, 9, Spellings::kPlainDecimals));
  for (const char* format : {"obj", "stl"}) {
    SCOPED_TRACE(format);
    const std::string cut = std::string("cut.") + format;
    folder.write(cut, "the old mesh");
    const RunResult run =
        run_with_arguments(folder, {"--format", format, "in.vtx", cut}, "ulimit -f 20;");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "trivert: " + cut + ": Disk full\n");
    EXPECT_EQ(folder.read(cut), "the old mesh");
    EXPECT_FALSE(folder.exists("." + cut + ".trivert-new"));
  }
}

TEST(Formats, StlToStandardOutputIsAWrongUse) {
  TempFolder folder;
  folder.write("in.vtx", random_list(5, 3, Spellings::kPlainDecimals));
  const RunResult run = run_with_arguments(folder, {"--format", "stl", "in.vtx", "-"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(run.errors.starts_with("trivert: --format stl ")) << run.errors;
}

// The shipped examples in both formats, byte for byte the files beside them
// (on every system the program is built for).
TEST(Formats, TheExamplesGiveTheFilesBesideThem) {
  struct Shipped {
    const char* list;
    std::vector<std::string> options;
    const char* file;
  };
  const Shipped shipped[] = {
      {"hexagon.vtx", {"--format", "obj"}, "hexagon.obj"},
      {"prism.vtx", {"--extrude", "2.5", "--format", "stl"}, "prism.stl"},
  };
  for (const Shipped& s : shipped) {
    SCOPED_TRACE(s.file);
    TempFolder folder;
    folder.write("in.vtx", read_file(examples_folder() / s.list));
    // The output name has no extension, so the format can only come from the option.
    const RunResult run = run_with_arguments(folder, with(s.options, {"in.vtx", "out"}));
    ASSERT_EQ(run.status, 0) << run.errors;
    // Any change to header text, number format or line ends shows here, and the shipped files must
    // then be made anew.
    EXPECT_EQ(folder.read("out"), read_file(examples_folder() / s.file));
  }
}

}  // namespace
}  // namespace trivert::testing
