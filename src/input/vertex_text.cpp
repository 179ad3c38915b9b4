#include "input/vertex_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "input/fitted_vertex_text.h"
#include "numbers/text_word.h"

namespace trivert {
namespace {

constexpr char kBlank = ' ';
constexpr std::string_view kSeparator = "  ";
static_assert(kFittedVertexSize == 3 * kCoordinateFieldWidth + 2 * kSeparator.size());

bool is_comment(std::string_view record) { return record.starts_with("/*"); }

// The eight bytes from `at` as a word, the bytes past the record's end zero,
// never reading outside the record: near its end the last eight bytes are
// read and shifted down. Token lengths fall at random, so the choice is made
// by selection rather than by a branch; only a record shorter than a word
// is read a byte at a time.
std::uint64_t word_from(const char* at, const char* begin, const char* end) {
  const auto left = static_cast<std::size_t>(end - at);
  if (static_cast<std::size_t>(end - begin) < kTextWordSize) return head_word({at, left});
  const bool inside = left >= kTextWordSize;
  const char* from = inside ? at : end - kTextWordSize;
  const std::size_t shift = inside ? 0 : 8 * (kTextWordSize - left);
  return text_word(from) >> shift;
}

// The token that begins at `at` (not a blank), into `token`; gives the
// position behind it. Its first eight bytes tell where most tokens end; one
// of nine or more is searched for a blank from its ninth byte on.
const char* cut_token(const char* at, const char* begin, const char* end, RecordToken& token) {
  const auto left = static_cast<std::size_t>(end - at);
  std::uint64_t word = word_from(at, begin, end);
  // The bytes past the end stop the token as a blank does.
  const std::uint64_t past_end = left < kTextWordSize ? kByteHighBits << (8 * left) : 0;
  const std::uint64_t stops = first_byte_marks(word, kBlank) | past_end;
  const std::size_t size =
      stops != 0 ? static_cast<std::size_t>(std::countr_zero(stops)) / 8 : kTextWordSize;
  word &= low_bytes(size);
  const char* stop = at + size;
  if (size == kTextWordSize && left > kTextWordSize && at[kTextWordSize] != kBlank) {
    const char* from = at + kTextWordSize + 1;
    const void* blank = std::memchr(from, kBlank, static_cast<std::size_t>(end - from));
    stop = blank != nullptr ? static_cast<const char*>(blank) : end;
  }
  token = {{at, static_cast<std::size_t>(stop - at)}, word};
  return stop;
}

const char* skip_blanks(const char* at, const char* end) {
  while (at != end && *at == kBlank) ++at;
  return at;
}

std::array<std::string_view, 3> coordinate_texts(const VertexRecordTexts& texts) {
  return {texts.tokens[0].text, texts.tokens[1].text, texts.tokens[2].text};
}

void assign_coordinates(const VertexRecordTexts& texts, CoordinateTexts& into) {
  into.x.assign(texts.tokens[0].text);
  into.y.assign(texts.tokens[1].text);
  into.z.assign(texts.tokens[2].text);
}

void format_coordinate(std::string& text) {
  if (FormattedCoordinate::unchanged(text)) return;
  FormattedCoordinate formatted(text);
  const std::size_t size = text.size();
  text.resize(formatted.size);
  formatted.text = {text.data(), size};  // where the text stands after the resize
  formatted.put(text.data());
}

bool fills_field_as_is(std::string_view text) {
  return text.size() == kCoordinateFieldWidth && FormattedCoordinate::unchanged(text);
}

// Three texts that each fill their field as they stand, as every formatted
// one of the most common vertex does: copies of a fixed size.
void compose_fitted(const std::array<std::string_view, 3>& texts, std::string& vertex) {
  vertex.resize(kFittedVertexSize);
  char* at = vertex.data();
  std::memcpy(at, texts[0].data(), kCoordinateFieldWidth);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    at += kCoordinateFieldWidth;
    std::memcpy(at, kSeparator.data(), kSeparator.size());
    at += kSeparator.size();
    std::memcpy(at, texts[i].data(), kCoordinateFieldWidth);
  }
}

// X, two blanks, Y, two blanks, Z, each formatted on the way; sized once and
// filled in place.
void compose(const std::array<std::string_view, 3>& texts, std::string& vertex) {
  if (fills_field_as_is(texts[0]) && fills_field_as_is(texts[1]) && fills_field_as_is(texts[2])) {
    return compose_fitted(texts, vertex);
  }
  const std::array<FormattedCoordinate, 3> parts{
      FormattedCoordinate(texts[0]), FormattedCoordinate(texts[1]), FormattedCoordinate(texts[2])};
  vertex.resize(parts[0].size + parts[1].size + parts[2].size + 2 * kSeparator.size());
  char* at = vertex.data();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      *at++ = kBlank;
      *at++ = kBlank;
    }
    at = parts[i].put(at);
  }
}

constexpr std::size_t kFieldStep = kCoordinateFieldWidth + kSeparator.size();

}  // namespace

[[gnu::flatten]] VertexRecordTexts vertex_record_texts(std::string_view record) {
  VertexRecordTexts texts;
  const char* const begin = record.data();
  const char* const end = begin + record.size();
  // Written out token by token, so that each has branches of its own to
  // predict: the third mostly ends the record, the first two never do.
  const char* at = skip_blanks(begin, end);
  if (at == end) return texts;
  at = skip_blanks(cut_token(at, begin, end, texts.tokens[0]), end);
  if (at == end) return texts;
  at = skip_blanks(cut_token(at, begin, end, texts.tokens[1]), end);
  if (at == end) return texts;
  at = skip_blanks(cut_token(at, begin, end, texts.tokens[2]), end);
  if (at == end) return texts;
  texts.rest = {at, static_cast<std::size_t>(end - at)};
  cut_token(at, begin, end, texts.tokens[3]);
  return texts;
}

const std::string* next_vertex_record(RecordSource& reader, bool skip_empty) {
  while (const std::string* record = reader.next_record()) {
    if (is_comment(*record)) continue;
    if (skip_empty && record->empty()) continue;
    return record;
  }
  return nullptr;
}

void split_vertex_record(std::string_view record, CoordinateTexts& into) {
  assign_coordinates(vertex_record_texts(record), into);
}

void format_coordinates(CoordinateTexts& coordinates) {
  format_coordinate(coordinates.x);
  format_coordinate(coordinates.y);
  format_coordinate(coordinates.z);
}

void compose_vertex_text(const CoordinateTexts& coordinates, std::string& vertex) {
  compose({coordinates.x, coordinates.y, coordinates.z}, vertex);
}

void vertex_text_from_texts(const VertexRecordTexts& texts, CoordinateTexts& coordinates,
                            std::string& vertex) {
  if (fitted_vertex_text(texts, vertex)) {
    // Each field of a fitted vertex text is its formatted coordinate text.
    coordinates.x.assign(vertex.data(), kCoordinateFieldWidth);
    coordinates.y.assign(vertex.data() + kFieldStep, kCoordinateFieldWidth);
    coordinates.z.assign(vertex.data() + 2 * kFieldStep, kCoordinateFieldWidth);
    return;
  }
  assign_coordinates(texts, coordinates);
  format_coordinates(coordinates);
  compose_vertex_text(coordinates, vertex);
}

void vertex_text_from_texts(const VertexRecordTexts& texts, std::string& vertex) {
  if (fitted_vertex_text(texts, vertex)) return;
  compose(coordinate_texts(texts), vertex);
}

void vertex_text_from_record(std::string_view record, CoordinateTexts& coordinates,
                             std::string& vertex) {
  vertex_text_from_texts(vertex_record_texts(record), coordinates, vertex);
}

[[gnu::flatten]] void vertex_text_from_record(std::string_view record, std::string& vertex) {
  vertex_text_from_texts(vertex_record_texts(record), vertex);
}

}  // namespace trivert
