// The preview over arbitrary files, from the command line's entry to the
// written picture, in memory; the first byte picks how the file is named
// (a scene, an OBJ or an STL), the rest is the file. The promises checked:
//   - it ends with 0 or 1, and 1 always with exactly one line on the errors;
//   - a 0 is only given to a scene that ends as a scene ends;
//   - the picture, when there is one, is a whole document of printable
//     ASCII and line ends only, whatever bytes the file held, and every
//     run of cells it draws starts inside a view, whatever numbers the file
//     held;
//   - the file is left exactly as it was.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "platform/memory_platform.h"
#include "preview/scene_preview.h"

namespace {

// Whether every run "Mx y" of every path starts inside one of the three
// views (from 80, 640 and 1200 across, 460 wide; 50 to 390 down).
constexpr std::array<double, 3> kLefts{80, 640, 1200};

bool runs_inside_the_views(const std::string& svg) {
  constexpr std::string_view kData = " d=\"";
  for (std::size_t at = svg.find(kData); at != std::string::npos; at = svg.find(kData, at)) {
    at += kData.size();
    const std::size_t end = svg.find('"', at);
    for (at = svg.find('M', at); at < end; at = svg.find('M', at)) {
      double x = 0;
      double y = 0;
      const auto across = std::from_chars(svg.data() + at + 1, svg.data() + end, x);
      if (across.ec != std::errc()) return false;
      const auto down = std::from_chars(across.ptr + 1, svg.data() + end, y);
      if (down.ec != std::errc()) return false;
      const bool inside = std::any_of(kLefts.begin(), kLefts.end(),
                                      [&](double left) { return x >= left && x < left + 460; });
      if (!inside || !(y >= 50 && y < 390)) return false;
      at = static_cast<std::size_t>(down.ptr - svg.data());
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr std::array<const char*, 3> kNames{"s.inc", "s.obj", "s.stl"};
  const std::string name = kNames[data[0] % kNames.size()];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  trivert::MemoryPlatform platform;
  platform.file_system.add_file("/work/" + name, bytes);
  std::ostringstream errors;
  const int status = trivert::preview_scene({name, ""}, platform, errors);
  FUZZ_CHECK(status == 0 || status == 1);
  const std::string said = errors.str();
  if (status == 1) FUZZ_CHECK(std::count(said.begin(), said.end(), '\n') == 1);
  if (status == 0) {
    FUZZ_CHECK(said.empty());
    if (name == "s.inc") {
      const std::size_t last = bytes.find_last_not_of(" \t\r\n");
      FUZZ_CHECK(last != std::string::npos && bytes.substr(0, last + 1).ends_with("End_Object"));
    }
  }
  FUZZ_CHECK(platform.file_system.content("/work/" + name) == bytes);
  if (platform.file_system.exists("/work/s.svg")) {
    const std::string svg = platform.file_system.content("/work/s.svg");
    FUZZ_CHECK(svg.starts_with("<?xml ") && svg.ends_with("</svg>\n"));
    FUZZ_CHECK(std::all_of(svg.begin(), svg.end(),
                           [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); }));
    FUZZ_CHECK(runs_inside_the_views(svg));
  }
  return 0;
}
