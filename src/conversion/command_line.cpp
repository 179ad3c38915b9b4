#include "conversion/command_line.h"

#include <iostream>
#include <string_view>

namespace trivert {
namespace {

constexpr std::string_view kUsage =
    "Usage: trivert\n"
    "\n"
    "Converts an ASCII vertex list into a triangle scene fragment for a ray\n"
    "tracer. The program takes no arguments; it asks three questions:\n"
    "  Input  Filename     the vertex list to read\n"
    "  Output Filename     the scene file to write (an existing file is replaced)\n"
    "  Is the data file a Z Axis Extrusion (y/n)\n"
    "and, for an extrusion, the Z extrusion value.\n"
    "\n"
    "Answers are typed at the terminal, or read from standard input when it is\n"
    "redirected. There a carriage return ends an answer and a line feed is\n"
    "ignored, so a script ends each answer with CR LF:\n"
    "  printf 'in.vtx\\r\\nout.inc\\r\\nn\\r\\n' | trivert\n"
    "In the vertex list a carriage return ends a record; a lone line feed does\n"
    "not. Convert a file with LF line ends first:  sed 's/$/\\r/' in.txt > in.vtx\n"
    "\n"
    "Exit status: 0 after \"Conversion Complete\", 1 after a failure report,\n"
    "130 after Ctrl-C at a question.\n"
    "\n"
    "Options:\n"
    "  --help       show this text\n"
    "  --version    show the version\n";

}  // namespace

int answer_arguments(int argc, char** argv) {
  std::string_view first = argv[1];
  if (argc == 2 && first == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::cout << "trivert 2.0\n";
    return 0;
  }
  std::cerr << kUsage;
  return 2;
}

}  // namespace trivert
