#include "input/plain_vertex_text.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input/vertex_text.h"

namespace trivert {
namespace {

constexpr char kBlank = ' ';
constexpr std::size_t kWordSize = 8;
constexpr std::size_t kFieldStep = kCoordinateFieldWidth + 2;  // a field and the blanks behind it

constexpr std::array<char, kPlainVertexSize> kBlankVertex = [] {
  std::array<char, kPlainVertexSize> blanks{};
  blanks.fill(kBlank);
  return blanks;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kBlankWord = kOnes * static_cast<unsigned char>(kBlank);

std::uint64_t load_word(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, kWordSize);
  return word;
}

void store_word(char* at, std::uint64_t word) { std::memcpy(at, &word, kWordSize); }

// The high bit of each byte that is a blank. Exact up to the first blank,
// which is all that is asked of it: a borrow can only mark bytes above it.
std::uint64_t blank_bits(std::uint64_t word) {
  std::uint64_t x = word ^ kBlankWord;
  return (x - kOnes) & ~x & kHighBits;
}

// The last bytes of the record from `at` (fewer than eight) as a
// little-endian word, never reading outside the record: the last eight bytes
// are read and shifted down when there are eight, and the bytes past the end
// come out as zeros.
std::uint64_t tail_word(const char* at, const char* begin, const char* end) {
  const auto left = static_cast<std::size_t>(end - at);
  if (static_cast<std::size_t>(end - begin) >= kWordSize) {
    return load_word(end - kWordSize) >> (8 * (kWordSize - left));
  }
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < left; ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  }
  return word;
}

// "-." in the first two bytes of a word.
constexpr std::uint64_t kMinusPoint = '-' | ('.' << 8);

// Lays the token that begins at `at` (not a blank) over the blank field at
// `field`; gives the position behind it, or null when it is ten or more long
// or begins "-.", which tidying would lengthen.
const char* lay_token(const char* at, const char* begin, const char* end, char* field) {
  const auto left = static_cast<std::size_t>(end - at);
  std::uint64_t word = 0;
  std::uint64_t stops = 0;
  if (left >= kWordSize) {
    word = load_word(at);
    stops = blank_bits(word);
  } else {  // the bytes past the end stop the token as a blank does
    word = tail_word(at, begin, end);
    stops = blank_bits(word) | (kHighBits << (8 * left));
  }
  if ((word & 0xFFFF) == kMinusPoint) return nullptr;
  if (stops != 0) {
    const std::size_t size = static_cast<std::size_t>(std::countr_zero(stops)) / 8;
    const std::uint64_t kept = (std::uint64_t{1} << (8 * size)) - 1;
    store_word(field, (word & kept) | (kBlankWord & ~kept));
    return at + size;
  }
  store_word(field, word);
  if (left == kWordSize || at[kWordSize] == kBlank) return at + kWordSize;
  field[kWordSize] = at[kWordSize];
  if (left == kWordSize + 1 || at[kWordSize + 1] == kBlank) return at + kWordSize + 1;
  return nullptr;
}

}  // namespace

bool plain_vertex_text(std::string_view record, std::string& vertex) {
  if constexpr (std::endian::native != std::endian::little) return false;
  const char* const begin = record.data();
  const char* const end = begin + record.size();
  vertex.resize(kPlainVertexSize);
  char* field = vertex.data();
  std::memcpy(field, kBlankVertex.data(), kPlainVertexSize);
  const char* at = begin;
  for (int token = 0; token < 3; ++token, field += kFieldStep) {
    while (at != end && *at == kBlank) ++at;
    if (at == end) return false;
    at = lay_token(at, begin, end, field);
    if (at == nullptr) return false;
  }
  return true;
}

}  // namespace trivert
