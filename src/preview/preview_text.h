#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "failures/refusals.h"
#include "platform/platform_error.h"
#include "preview/scene_checks.h"

namespace trivert {

// The texts the preview shows of numbers, of bytes from a file and of the
// platform's refusals. Pure functions; raise nothing.

// The shortest text that reads back as the same value ("1.75", "-2",
// "1.234568e+08").
std::string number_text(double value);

// "x -2 to 2, y -1.75 to 1.75, z 0 to 0", or "none" for an empty box.
std::string box_text(const Box& box);

// Bytes from a file or a command line made safe for the picture, which
// holds printable ASCII alone: those characters as they are, every other
// byte as '?', cut to `longest` characters with "..." behind when longer.
std::string printable_text(std::string_view bytes, std::size_t longest);

// Outside text for a message line: failures' shown_text of at most
// `longest` bytes of it, with "..." behind when longer.
std::string message_text(std::string_view bytes, std::size_t longest);

// The reason the platform gave for refusing the operation, in the words the
// conversion's failures use for it ("File not found", "Disk full"), so that
// one refusal reads alike whichever use met it.
std::string refusal_text(FileOperation operation, PlatformError error);

}  // namespace trivert
