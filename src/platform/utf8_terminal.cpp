#include "platform/utf8_terminal.h"

#include <array>
#include <chrono>
#include <optional>

#include "platform/code_page_437.h"

namespace trivert {
namespace {

using Clock = std::chrono::steady_clock;

// The bytes of one character arrive together, as an escape sequence's do.
constexpr int kCharacterWaitMs = 50;
constexpr unsigned char kFirstMultiByte = 0x80;

// What a first byte says of its character: how many bytes follow, and the
// range the next one must be in (narrower after some first bytes, so that
// no character has two forms and none is half of a UTF-16 pair). Those of
// four bytes are all beyond the code page and need no finer check.
struct Start {
  unsigned char from;
  unsigned char to;
  int following;
  unsigned char next_low;
  unsigned char next_high;
};

constexpr std::array<Start, 7> kStarts = {{
    {0xC2, 0xDF, 1, 0x80, 0xBF},
    {0xE0, 0xE0, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F},
    {0xEE, 0xEF, 2, 0x80, 0xBF},
    {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF4, 3, 0x80, 0xBF},
}};

const Start* start_of(unsigned char byte) {
  for (const Start& start : kStarts) {
    if (byte >= start.from && byte <= start.to) return &start;
  }
  return nullptr;
}

// The value bits of a first byte that `following` bytes follow.
char32_t first_bits(unsigned char byte, int following) { return byte & (0x3FU >> following); }

// Milliseconds left for the wait; -1 waits without limit.
int remaining_ms(int timeout_ms, Clock::time_point start) {
  if (timeout_ms < 0) return -1;
  auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  return spent.count() >= timeout_ms ? 0 : timeout_ms - static_cast<int>(spent.count());
}

}  // namespace

// How the bytes of one character ended: taken (`read` holds its code page
// 437 byte), cut short by the break or the keyboard's end (`read` says
// which), or not taken (`read` holds the byte that broke the character off,
// or no byte when none did).
struct Utf8Terminal::Character {
  enum class Fate { kTaken, kCutShort, kRefused } fate;
  ByteRead read;
};

// A character that is not taken does not end the wait: the next one may be.
ByteRead Utf8Terminal::read_byte(int timeout_ms) {
  const Clock::time_point start = Clock::now();
  ByteRead read = terminal_.read_byte(timeout_ms);
  for (;;) {
    if (read.status != ReadStatus::kByte || read.byte < kFirstMultiByte) return read;
    const Character got = character(read.byte);
    if (got.fate != Character::Fate::kRefused) return got.read;
    terminal_.write("\a");
    const bool broken_off = got.read.status == ReadStatus::kByte;
    read = broken_off ? got.read : terminal_.read_byte(remaining_ms(timeout_ms, start));
  }
}

// A character of four bytes is read whole, so that it sounds the bell once,
// but never taken: the code page has none beyond U+FFFF.
Utf8Terminal::Character Utf8Terminal::character(unsigned char first) {
  using Fate = Character::Fate;
  const Character refused{Fate::kRefused, {ReadStatus::kTimeout, 0}};
  const Start* start = start_of(first);
  if (start == nullptr) return refused;
  char32_t value = first_bits(first, start->following);
  unsigned char low = start->next_low;
  unsigned char high = start->next_high;
  for (int i = 0; i < start->following; ++i) {
    ByteRead next = terminal_.read_byte(kCharacterWaitMs);
    if (next.status == ReadStatus::kTimeout) return refused;
    if (next.status != ReadStatus::kByte) return {Fate::kCutShort, next};
    if (next.byte < low || next.byte > high) return {Fate::kRefused, next};
    value = (value << 6) | (next.byte & 0x3FU);
    low = 0x80;
    high = 0xBF;
  }
  if (value > 0xFFFF) return refused;
  std::optional<unsigned char> byte = code_page_437_of(static_cast<char16_t>(value));
  if (!byte) return refused;
  return {Fate::kTaken, {ReadStatus::kByte, *byte}};
}

}  // namespace trivert
