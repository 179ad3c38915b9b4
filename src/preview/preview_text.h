#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Whether two texts are the same, compared a word at a time in the line
// (the last word overlapping the one before): the scene's lines are short
// and mostly differ in their first word, where a call to compare them would
// cost more than the comparing.
inline bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto same_at = [&]<typename Word>(std::size_t at, Word left, Word right) {
    std::memcpy(&left, a.data() + at, sizeof(Word));
    std::memcpy(&right, b.data() + at, sizeof(Word));
    return left == right;
  };
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  constexpr std::size_t kHalf = sizeof(std::uint32_t);
  const std::size_t size = a.size();
  if (size >= kWord) {
    for (std::size_t at = 0; at + kWord < size; at += kWord) {
      if (!same_at(at, std::uint64_t{}, std::uint64_t{})) return false;
    }
    return same_at(size - kWord, std::uint64_t{}, std::uint64_t{});
  }
  if (size >= kHalf) {
    return same_at(0, std::uint32_t{}, std::uint32_t{}) &&
           same_at(size - kHalf, std::uint32_t{}, std::uint32_t{});
  }
  for (std::size_t at = 0; at < size; ++at) {
    if (a[at] != b[at]) return false;
  }
  return true;
}

}  // namespace trivert
