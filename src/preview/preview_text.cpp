/*
 * Builds short texts from numbers, boxes, outside bytes and refusals; box_text relies on
 * number_text, and both byte texts cut their input before converting it.
 */
#include "preview/preview_text.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "failures/failure_messages.h"
#include "failures/shown_text.h"

namespace trivert {
namespace {}  // namespace

std::string number_text(double value) {
  std::array<char, 32> text{};
  // The shortest form of a double needs at most 24 characters, so the buffer always suffices; no
  // terminator is written, so ptr marks the end.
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

std::string printable_text(std::string_view bytes, std::size_t longest) {
  std::string text;
  // Bytes above 0x7F fail one bound whether char is signed or not.
  for (char c : bytes.substr(0, longest)) text += c >= ' ' && c <= '~' ? c : '?';
  if (bytes.size() > longest) text += "...";
  return text;
}

std::string message_text(std::string_view bytes, std::size_t longest) {
  // The limit counts input bytes, before shown_text converts them.
  std::string text = shown_text(bytes.substr(0, longest));
  if (bytes.size() > longest) text += "...";
  return text;
}

std::string refusal_text(FileOperation operation, PlatformError error) {
  return std::string(failure_message(refusal_code(operation, error)));
}

}  // namespace trivert
