#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "input/coordinate_text.h"
#include "input/vertex_text.h"
#include "numbers/text_word.h"

namespace trivert {

// The quick way to the vertex text of the common record: three tokens that
// FormattedCoordinate calls fitted, each of at most nine characters, so that
// the text is always kFittedVertexSize long. The tokens are laid over blanks
// a word at a time, from the heads the record's cut gave them.
//
// Gives true with `vertex` replaced by the same text the general vertex text
// path gives. Gives false for every other record, leaving `vertex` holding
// anything: the caller then builds the text the general way. Reads nothing
// outside the record. Raises nothing. Inline, since every vertex of the fan
// and the walls takes it.
inline bool fitted_vertex_text(const VertexRecordTexts& texts, std::string& vertex);
// The same for a record not cut yet.
bool fitted_vertex_text(std::string_view record, std::string& vertex);

namespace fitted_text {

inline constexpr char kBlank = ' ';
inline constexpr std::size_t kFieldStep = kCoordinateFieldWidth + 2;  // a field, two blanks
inline constexpr std::uint64_t kBlankWord = repeated_byte(kBlank);
// The most bytes of a token laid here: a word and one more.
inline constexpr std::size_t kLongestLaid = kTextWordSize + 1;

inline bool fitted(const RecordToken& token) {
  return token.text.size() <= kLongestLaid && FormattedCoordinate(token.text).fitted();
}

inline void store_word(char* at, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) {
    for (std::size_t i = 0; i < kTextWordSize; ++i, word >>= 8) at[i] = static_cast<char>(word);
  } else {
    std::memcpy(at, &word, kTextWordSize);
  }
}

// Lays a fitted token over the blank field at `field`: its head with blanks
// above its end, and the ninth byte when it has one.
inline void lay_token(const RecordToken& token, char* field) {
  const std::size_t size = token.text.size();
  const std::size_t in_word = size < kTextWordSize ? size : kTextWordSize;
  store_word(field, token.head | (kBlankWord & ~low_bytes(in_word)));
  if (size == kLongestLaid) field[kTextWordSize] = token.text[kTextWordSize];
}

}  // namespace fitted_text

inline bool fitted_vertex_text(const VertexRecordTexts& texts, std::string& vertex) {
  using namespace fitted_text;
  const std::array<RecordToken, 4>& tokens = texts.tokens;
  if (!fitted(tokens[0]) || !fitted(tokens[1]) || !fitted(tokens[2])) return false;
  // The text before is mostly one of the same size already.
  if (vertex.size() != kFittedVertexSize) vertex.resize(kFittedVertexSize);
  char* field = vertex.data();
  std::memset(field, kBlank, kFittedVertexSize);
  for (std::size_t i = 0; i < 3; ++i, field += kFieldStep) lay_token(tokens[i], field);
  return true;
}

}  // namespace trivert
