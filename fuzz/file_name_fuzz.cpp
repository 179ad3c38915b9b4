// Name resolution over arbitrary typed names, from current directories of
// different depths. The promises checked:
//   - the only failures are 52, 64, 68 and 76, and 52 only for the empty name;
//   - a device word resolves to no name at all;
//   - otherwise the resolved name has at most 129 characters, begins with
//     "C:" and a separator, holds no lower-case letter, no control character
//     and none of the forbidden characters, no "." or ".." component, and
//     every component keeps to eight characters, one point and three more;
//     its last component holds no wildcard;
//   - the platform path holds no backslash;
//   - resolving the resolved name again gives the same name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "failures/run_failure.h"
#include "fuzz_check.h"
#include "input/file_name.h"
#include "platform/memory_file_system.h"

namespace {

using trivert::ResolvedName;

constexpr std::string_view kSeparators = "\\/";

// The shortest, an ordinary one, and one that leaves little room below 129.
const std::array<std::string, 3> kDirectories{
    "/", "/work",
    "/projects/vertex/exports/from/the/drawing/office/archive/nineteen/ninety/two/level"};

void check_component(std::string_view component) {
  FUZZ_CHECK(component != "." && component != "..");
  const std::size_t point = component.find('.');
  FUZZ_CHECK(std::min(point, component.size()) <= 8);
  if (point == std::string_view::npos) return;
  FUZZ_CHECK(component.find('.', point + 1) == std::string_view::npos);
  FUZZ_CHECK(component.size() - point - 1 <= 3);
}

void check_resolved(const ResolvedName& name) {
  if (name.device != trivert::DeviceWord::kNone) {
    FUZZ_CHECK(name.resolved.empty() && name.path.empty());
    return;
  }
  const std::string& resolved = name.resolved;
  FUZZ_CHECK(resolved.size() <= 129);
  FUZZ_CHECK(resolved.size() >= 3 && resolved.starts_with("C:"));
  FUZZ_CHECK(kSeparators.find(resolved[2]) != std::string_view::npos);
  for (std::size_t i = 0; i < resolved.size(); ++i) {
    const auto c = static_cast<unsigned char>(resolved[i]);
    FUZZ_CHECK(c >= 32 && !(c >= 'a' && c <= 'z'));
    FUZZ_CHECK(std::string_view("\"+,;<=>[]|").find(static_cast<char>(c)) ==
               std::string_view::npos);
    FUZZ_CHECK(c != ':' || i == 1);
  }
  std::size_t start = 3;
  for (;;) {
    const std::size_t end = resolved.find_first_of(kSeparators, start);
    const std::string_view component = std::string_view(resolved).substr(start, end - start);
    check_component(component);
    if (end == std::string::npos) {
      FUZZ_CHECK(component.find_first_of("*?") == std::string_view::npos);
      break;
    }
    start = end + 1;
  }
  FUZZ_CHECK(name.path.find('\\') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  trivert::MemoryFileSystem files;
  files.set_current_directory(kDirectories[data[0] % kDirectories.size()]);
  const std::string typed(reinterpret_cast<const char*>(data) + 1, size - 1);
  ResolvedName name;
  try {
    name = trivert::resolve_name(typed, files);
  } catch (const trivert::RunFailure& failure) {
    const int code = failure.code();
    FUZZ_CHECK(code == 52 || code == 64 || code == 68 || code == 76);
    FUZZ_CHECK(code != 52 || typed.empty());
    return 0;
  }
  FUZZ_CHECK(!typed.empty());
  check_resolved(name);
  if (name.device == trivert::DeviceWord::kNone) {
    FUZZ_CHECK(trivert::resolve_name(name.resolved, files).resolved == name.resolved);
  }
  return 0;
}
