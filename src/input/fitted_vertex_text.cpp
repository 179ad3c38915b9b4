#include "input/fitted_vertex_text.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input/coordinate_text.h"
#include "input/text_word.h"

namespace trivert {
namespace {

constexpr char kBlank = ' ';
constexpr std::size_t kFieldStep = kCoordinateFieldWidth + 2;  // a field and the blanks behind it

constexpr std::array<char, kFittedVertexSize> kBlankVertex = [] {
  std::array<char, kFittedVertexSize> blanks{};
  blanks.fill(kBlank);
  return blanks;
}();

constexpr std::uint64_t kBlankWord = 0x0101010101010101 * static_cast<unsigned char>(kBlank);

// The most bytes of a token laid here: a word and one more.
constexpr std::size_t kLongestLaid = kTextWordSize + 1;

bool fitted(const RecordToken& token) {
  return token.text.size() <= kLongestLaid && FormattedCoordinate(token.text).fitted();
}

void store_word(char* at, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) {
    for (std::size_t i = 0; i < kTextWordSize; ++i, word >>= 8) at[i] = static_cast<char>(word);
  } else {
    std::memcpy(at, &word, kTextWordSize);
  }
}

// Lays a fitted token over the blank field at `field`: its head with blanks
// above its end, and the ninth byte when it has one.
void lay_token(const RecordToken& token, char* field) {
  const std::size_t size = token.text.size();
  const std::size_t in_word = size < kTextWordSize ? size : kTextWordSize;
  store_word(field, token.head | (kBlankWord & ~low_bytes(in_word)));
  if (size == kLongestLaid) field[kTextWordSize] = token.text[kTextWordSize];
}

}  // namespace

bool fitted_vertex_text(const VertexRecordTexts& texts, std::string& vertex) {
  const std::array<RecordToken, 4>& tokens = texts.tokens;
  if (!fitted(tokens[0]) || !fitted(tokens[1]) || !fitted(tokens[2])) return false;
  vertex.resize(kFittedVertexSize);
  char* field = vertex.data();
  std::memcpy(field, kBlankVertex.data(), kFittedVertexSize);
  for (std::size_t i = 0; i < 3; ++i, field += kFieldStep) lay_token(tokens[i], field);
  return true;
}

bool fitted_vertex_text(std::string_view record, std::string& vertex) {
  return fitted_vertex_text(vertex_record_texts(record), vertex);
}

}  // namespace trivert
