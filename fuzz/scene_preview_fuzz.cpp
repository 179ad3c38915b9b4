// The preview over arbitrary scene files, from the command line's entry to
// the written picture, in memory. The promises checked:
//   - it ends with 0 or 1, and 1 always with exactly one line on the errors;
//   - a 0 is only given to a file that ends as a scene ends;
//   - the picture, when there is one, is a whole document of printable
//     ASCII and line ends only, whatever bytes the file held, and every
//     corner it draws lies inside its view, whatever numbers the file held;
//   - the scene file is left exactly as it was.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "platform/memory_platform.h"
#include "preview/scene_preview.h"

namespace {

// Whether every number of every points attribute lies inside one of the two
// views (from 80 to 540 or 640 to 1100 across, 50 to 390 down).
bool corners_inside_the_views(const std::string& svg) {
  constexpr std::string_view kPoints = "points=\"";
  for (std::size_t at = svg.find(kPoints); at != std::string::npos; at = svg.find(kPoints, at)) {
    at += kPoints.size();
    const std::size_t end = svg.find('"', at);
    for (bool across = true; at < end; across = !across) {
      double value = 0;
      const auto read = std::from_chars(svg.data() + at, svg.data() + end, value);
      if (read.ec != std::errc()) return false;
      const bool inside = across ? (value >= 80 && value <= 540) || (value >= 640 && value <= 1100)
                                 : value >= 50 && value <= 390;
      if (!inside) return false;
      at = static_cast<std::size_t>(read.ptr - svg.data()) + 1;  // past ',' or ' '
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  trivert::MemoryPlatform platform;
  platform.file_system.add_file("/work/s.inc", bytes);
  std::ostringstream errors;
  const int status = trivert::preview_scene({"s.inc", ""}, platform, errors);
  FUZZ_CHECK(status == 0 || status == 1);
  const std::string said = errors.str();
  if (status == 1) FUZZ_CHECK(std::count(said.begin(), said.end(), '\n') == 1);
  if (status == 0) {
    FUZZ_CHECK(said.empty());
    std::string tail = bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 20));
    std::erase(tail, '\r');
    FUZZ_CHECK(tail.ends_with("  End_Object\n\n"));
  }
  FUZZ_CHECK(platform.file_system.content("/work/s.inc") == bytes);
  if (platform.file_system.exists("/work/s.svg")) {
    const std::string svg = platform.file_system.content("/work/s.svg");
    FUZZ_CHECK(svg.starts_with("<?xml ") && svg.ends_with("</svg>\n"));
    FUZZ_CHECK(std::all_of(svg.begin(), svg.end(),
                           [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); }));
    FUZZ_CHECK(corners_inside_the_views(svg));
  }
  return 0;
}
