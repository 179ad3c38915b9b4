#include "preview/preview_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace trivert {
namespace {

struct Refusal {
  PlatformError error;
  const char* text;
};

constexpr std::array<Refusal, 11> kRefusals{{
    {PlatformError::kFileMissing, "no such file"},
    {PlatformError::kPathMissing, "no such folder"},
    {PlatformError::kAccessDenied, "permission denied"},
    {PlatformError::kLocked, "locked by another program"},
    {PlatformError::kIsFolder, "is a folder"},
    {PlatformError::kReadOnlyFileSystem, "read-only file system"},
    {PlatformError::kNoHandle, "no free file handle"},
    {PlatformError::kNoRoom, "no room for a new file"},
    {PlatformError::kNoSpace, "the disk is full"},
    {PlatformError::kIo, "device I/O error"},
    {PlatformError::kOther, "refused by the system"},
}};

}  // namespace

std::string number_text(double value) {
  std::array<char, 32> text{};
  const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value);
  return {text.data(), written.ptr};
}

std::string box_text(const Box& box) {
  if (box.empty) return "none";
  constexpr std::array<const char*, 3> kNames{"x ", ", y ", ", z "};
  std::string text;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    text += kNames[axis] + number_text(box.low[axis]) + " to " + number_text(box.high[axis]);
  }
  return text;
}

std::string shown_text(std::string_view bytes, std::size_t longest) {
  std::string text;
  for (char c : bytes.substr(0, longest)) text += c >= ' ' && c <= '~' ? c : '?';
  if (bytes.size() > longest) text += "...";
  return text;
}

std::string refusal_text(PlatformError error) {
  const auto found = std::find_if(kRefusals.begin(), kRefusals.end(),
                                  [&](const Refusal& refusal) { return refusal.error == error; });
  return found != kRefusals.end() ? found->text : "refused by the system";
}

}  // namespace trivert
