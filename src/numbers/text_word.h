#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace trivert {

// Eight bytes of a text as one little-endian word, whatever the machine: the
// first byte lowest. The vertex texts are found and read eight bytes at a
// time through these. Raise nothing.
inline constexpr std::size_t kTextWordSize = 8;

inline std::uint64_t text_word(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, kTextWordSize);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (std::size_t i = 0; i < kTextWordSize; ++i, word >>= 8) {
      swapped = swapped << 8 | (word & 0xFF);
    }
    word = swapped;
  }
  return word;
}

// The low `size` bytes of a word, size 0 to 8, from a table: a shift by a
// varying count costs more on the common machines.
inline constexpr std::array<std::uint64_t, kTextWordSize + 1> kLowBytes = [] {
  std::array<std::uint64_t, kTextWordSize + 1> masks{};
  for (std::size_t n = 1; n < masks.size(); ++n) masks[n] = masks[n - 1] << 8 | 0xFF;
  return masks;
}();
inline std::uint64_t low_bytes(std::size_t size) { return kLowBytes[size]; }

// Eight copies of one byte, and the high bit of every byte.
inline constexpr std::uint64_t repeated_byte(unsigned char c) {
  return std::uint64_t{0x0101010101010101} * c;
}
inline constexpr std::uint64_t kByteHighBits = 0x8080808080808080;

// The high bit of each byte of `word` that is `c`. Exact up to the first
// such byte, which is all that is asked of it: a borrow can only mark bytes
// above it, so countr_zero of the marks, over eight, is where `c` first
// stands.
inline std::uint64_t first_byte_marks(std::uint64_t word, unsigned char c) {
  const std::uint64_t x = word ^ repeated_byte(c);
  return (x - repeated_byte(1)) & ~x & kByteHighBits;
}

// The first eight bytes of a text, those past its end zero. Reads nothing
// outside the text.
inline std::uint64_t head_word(std::string_view text) {
  if (text.size() >= kTextWordSize) return text_word(text.data());
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  }
  return word;
}

}  // namespace trivert
