#include "conversion/command_line.h"

#include <iostream>
#include <string_view>

namespace trivert {
namespace {

constexpr std::string_view kUsage =
    "Usage: trivert\n"
    "       trivert --help | --version\n"
    "       trivert --preview SCENE [PICTURE]\n"
    "\n"
    "Converts an ASCII vertex list into a triangle scene fragment for a ray\n"
    "tracer. Run without arguments, it asks one question per line:\n"
    "  Input  Filename       the vertex list to read\n"
    "  Output Filename       the scene file to write (an existing file is replaced)\n"
    "  Is the data file a Z Axis Extrusion (y/n)\n"
    "                        y or Y: side walls between the outline and its copy\n"
    "                        moved along Z; any other answer: one polygon, covered\n"
    "                        by a fan of triangles around its first vertex\n"
    "  Enter Z Extrusion Value\n"
    "                        (extrusion only) how far the copy is moved along Z\n"
    "\n"
    "The vertex list begins with seven header lines, copied to the scene file\n"
    "as they are (write them as /* ... */ comments), then one vertex \"x y z\"\n"
    "per line, the coordinates separated by blanks, never by commas.\n"
    "File names keep the old eight-plus-three rule: at most eight characters\n"
    "before the point (commented.vtx is a \"Bad file name\", comments.vtx is\n"
    "fine), and only three after it count: a.vtx1 and a.vtx2 are one name.\n"
    "\n"
    "Answers are typed at the terminal, or read from standard input when it is\n"
    "redirected, one per line:\n"
    "  printf 'in.vtx\\nout.inc\\nn\\n' | trivert\n"
    "  trivert <<EOF      (then the answers, one per line, and EOF)\n"
    "Lines may end with LF or with CR LF, in the answers and in the vertex\n"
    "list alike. The first line end of each decides: a line feed first, and\n"
    "every line feed ends a line; a carriage return first, and a line ends\n"
    "only at a carriage return (the line feed behind it is passed over).\n"
    "\n"
    "Exit status: 0 after \"Conversion Complete\", 1 after a failure report,\n"
    "130 after Ctrl-C at a question, 2 after a wrong argument.\n"
    "\n"
    "Options:\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "  --preview    draw a scene file as an SVG picture and say what looks wrong\n"
    "\n"
    "The manual page trivert(1) describes the vertex list and every message.\n";

}  // namespace

int answer_arguments(int argc, char** argv) {
  const std::string_view only = argc == 2 ? argv[1] : "";
  if (only == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (only == "--version") {
    std::cout << "trivert 2.0\n";
    return 0;
  }
  std::cerr << kUsage;
  return 2;
}

}  // namespace trivert
