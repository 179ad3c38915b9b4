#include "cli/usage.h"

namespace trivert {
namespace {

// Adjacent literals are joined with nothing between them, so each line carries its own \n; without
// one, two lines would run together. The last \n matters too: usage_text appends the details
// directly behind it. Continuation lines are indented to stand under the first option, and the
// square brackets show that --solid belongs inside --extrude and that --extrude and --triangulate
// exclude each other.
constexpr std::string_view kSynopsis =
    "Usage: trivert\n"
    "       trivert [--extrude OFFSET [--solid] | --triangulate] [--name OBJECT]\n"
    "               [--format FORMAT] [--strict] INPUT OUTPUT\n"
    "       trivert --help | --version\n"
    "       trivert --preview SCENE [PICTURE]\n";

constexpr std::string_view kDetails =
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
    "File names typed at the questions keep the old eight-plus-three rule:\n"
    "at most eight characters before the point (commented.vtx is a \"Bad file\n"
    "name\", comments.vtx is fine), and only three after it count: a.vtx1 and\n"
    "a.vtx2 are one name.\n"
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
    "Given INPUT and OUTPUT, it converts without asking anything and without\n"
    "touching the terminal: the same conversion and the same scene file as the\n"
    "dialogue answered with INPUT, OUTPUT and n, or with y and OFFSET when\n"
    "--extrude is given. These names are the shell's, used as they are: any\n"
    "length, blanks and commas allowed, no eight-plus-three rule; - is\n"
    "standard input as INPUT and standard output as OUTPUT.\n"
    "  trivert walls.vtx walls.inc\n"
    "  trivert --extrude 2.5 --name Wall_1 outline.vtx wall.inc\n"
    "  trivert - - < in.vtx > out.inc\n"
    "It writes nothing when it succeeds. A failure is one line on standard\n"
    "error: the file, the record counted from 1 when a record caused it, and\n"
    "the message, as in \"trivert: walls.vtx:12: Overflow\" or\n"
    "\"trivert: walls.inc: Disk full\". A conversion cut short is a failure.\n"
    "What looks wrong in the input is said on standard error, at most ten\n"
    "lines and then a count, as \"trivert: walls.vtx:9: warning: ...\": a\n"
    "coordinate that is no number (a letter O for a zero), a tab or a comma in\n"
    "a vertex line, more than three numbers, no triangle at all, line feeds\n"
    "alone after a first CR LF, a fan that folds back (use --triangulate),\n"
    "walls that do not return to their first corner, rings that cross, equal\n"
    "consecutive vertices. The scene and the exit status stay the same; with\n"
    "--strict they are errors and the exit status is 1.\n"
    "\n"
    "Exit status: 0 after \"Conversion Complete\" or a quiet conversion, 1 after\n"
    "a failure report or line, 130 after Ctrl-C at a question, 2 after a wrong\n"
    "argument.\n"
    "\n"
    "Options:\n"
    "  --extrude OFFSET  extrusion mode, the copy moved OFFSET along Z; OFFSET\n"
    "                    is read as the Enter Z Extrusion Value question reads\n"
    "                    it (also --extrude=OFFSET)\n"
    "  --solid           (with --extrude) a closed solid: the walls, the wall\n"
    "                    from the last corner back to the first, and a bottom\n"
    "                    and a top cap filled as --triangulate fills, every\n"
    "                    face turned outward; holes go through, islands are\n"
    "                    solids of their own; OFFSET must not be 0\n"
    "  --triangulate     fill any outline exactly: concave ones, holes, islands\n"
    "                    and separate pieces (a vertex equal to its ring's first\n"
    "                    closes the ring; a point inside an odd number of rings\n"
    "                    is filled); the fan is right only for convex outlines\n"
    "  --name OBJECT     declare the object as OBJECT instead of Name: a letter,\n"
    "                    then letters, digits or underscores (also --name=OBJECT)\n"
    "  --format FORMAT   write the triangles as FORMAT: scene (the default), obj\n"
    "                    (Wavefront OBJ, for viewers and modelling programs) or\n"
    "                    stl (binary STL, for slicers; OUTPUT must be a file)\n"
    "                    (also --format=FORMAT)\n"
    "  --strict          what looks wrong in the input is an error: the same\n"
    "                    scene is written, the lines say error, exit status 1\n"
    "  --                the arguments after it are file names\n"
    "  --preview SCENE [PICTURE]\n"
    "                    draw a scene file as an SVG picture (SCENE with .svg\n"
    "                    by default, - for standard output; an .obj or .stl\n"
    "                    SCENE too) in three views: from above, with the outline\n"
    "                    a fan or walls were made from in purple; from the\n"
    "                    front; in 3-D, shaded by one light. Then five lines\n"
    "                    say what looks wrong, by the conversion's own checks:\n"
    "                    the triangles, the box, the degenerate and the\n"
    "                    opposite-facing ones (orange) and the slivers of\n"
    "                    rounded coordinates; a fan folded back over a concave\n"
    "                    outline is filled right by converting with --triangulate\n"
    "  --help            show this text and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "The manual page trivert(1) describes the vertex list and every message.\n";

}  // namespace

// The view points at a literal with static lifetime, so a caller may hold it without copying.
std::string_view synopsis_text() { return kSynopsis; }

// Copies the synopsis into a string first, because two views cannot be joined directly. Building
// on kSynopsis keeps the command forms the same here as after a wrong use, with one place to edit.
std::string usage_text() {
  std::string usage(kSynopsis);
  usage += kDetails;
  return usage;
}

// Ends with its own line feed, like the synopsis, so the two can be written one after the other
// with nothing added between them.
std::string_view more_help_text() { return "Try 'trivert --help' for more.\n"; }

}  // namespace trivert
