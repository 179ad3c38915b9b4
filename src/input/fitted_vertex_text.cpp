#include "input/fitted_vertex_text.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input/coordinate_text.h"

namespace trivert {
namespace {

constexpr char kBlank = ' ';
constexpr std::size_t kWordSize = 8;
constexpr std::size_t kFieldStep = kCoordinateFieldWidth + 2;  // a field and the blanks behind it

constexpr std::array<char, kFittedVertexSize> kBlankVertex = [] {
  std::array<char, kFittedVertexSize> blanks{};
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

// The most bytes of a token laid here: a word and one more. Longer tokens go
// the general way, fitted or not.
constexpr std::size_t kLongestLaid = kWordSize + 1;

bool ends_token(const char* at, const char* end) { return at == end || *at == kBlank; }

// Lays the token that begins at `at` (not a blank) over the blank field at
// `field`; gives the position behind it, or null when the token is longer
// than kLongestLaid or is not fitted.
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
  std::size_t size = kLongestLaid;
  if (stops != 0) {
    size = static_cast<std::size_t>(std::countr_zero(stops)) / 8;
  } else if (ends_token(at + kWordSize, end)) {
    size = kWordSize;
  } else if (!ends_token(at + kWordSize + 1, end)) {
    return nullptr;
  }
  if (!FormattedCoordinate(std::string_view(at, size)).fitted()) return nullptr;
  if (size < kWordSize) {
    const std::uint64_t kept = (std::uint64_t{1} << (8 * size)) - 1;
    store_word(field, (word & kept) | (kBlankWord & ~kept));
  } else {
    store_word(field, word);
    if (size == kLongestLaid) field[kWordSize] = at[kWordSize];
  }
  return at + size;
}

}  // namespace

bool fitted_vertex_text(std::string_view record, std::string& vertex) {
  if constexpr (std::endian::native != std::endian::little) return false;
  const char* const begin = record.data();
  const char* const end = begin + record.size();
  vertex.resize(kFittedVertexSize);
  char* field = vertex.data();
  std::memcpy(field, kBlankVertex.data(), kFittedVertexSize);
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
