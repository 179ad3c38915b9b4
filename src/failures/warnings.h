#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trivert {

// What a conversion finds in its input that is likely a mistake although it
// converts: the command line says it on standard error (the front door words
// each kind), the dialogue says nothing. A warning never changes a byte of
// the output. `place` is where the input record it concerns starts, or line
// 0 when it concerns the whole file; `detail` holds what the words need.
// Two kinds are errors on the command line whatever is asked (is_error):
// they leave an output of no use.
enum class WarningKind : std::uint8_t {
  // A coordinate text that the program's scanner does not read whole as a
  // number, or a missing one; `detail` is the coordinate's letter, then the
  // text ("Y O"), or the letter alone when the text is missing.
  kNotANumber,
  // A fourth text that is a number too; `detail` is that text.
  kExtraNumber,
  // A tab inside a vertex record.
  kTabInRecord,
  // A vertex record that a comma ends or that follows a comma.
  kCommaInLine,
  // No triangle at all; `detail` is "header N" (N header records were
  // read), or the shape that got too few vertices: "fan", "walls", "fill".
  // An error.
  kNoTriangle,
  // A line feed alone after the first line end was a carriage return: the
  // lines run together into one record. Said once, at the first.
  kLoneLineFeeds,
  // Fan triangles turn against the fan; `place` is that of the largest,
  // `detail` the number of them.
  kFanFolds,
  // Fan triangles that turn back by less than a sliver's area, from rounded
  // coordinates: a note, neither a warning nor an error; `detail` the number.
  kFanSlivers,
  // The walls' outline does not end at its first corner: no closing wall.
  kOpenOutline,
  // Two edges of the rings cross: new corners were made there; `detail`
  // holds the lines of both edges, "L-M N-O", and " unsplit" after them
  // when the crossings were too many to split.
  kRingsCross,
  // A vertex equal to the one before it: a triangle of zero area.
  kEqualVertices,
  // A comma ends a header record, so the header takes the line's next piece
  // as a record of its own, and one line less of the header.
  kCommaInHeader,
  // A top Z whose height above its bottom Z, as the texts read, strays from
  // the offset by more than 1 %; `detail` is "BOTTOM TOP HEIGHT OFFSET".
  kHeightDrift,
  // A solid's top Z that single precision rounds onto its bottom Z, or past
  // it: a solid of no height, or inside out; `detail` is "BOTTOM TOP". An
  // error.
  kNoHeight,
};
inline constexpr std::size_t kWarningKinds = 14;

// A note tells what is not wrong; it is never counted as a warning.
inline bool is_note(WarningKind kind) { return kind == WarningKind::kFanSlivers; }

// An error whether or not the command line is strict.
inline bool is_error(WarningKind kind) {
  return kind == WarningKind::kNoTriangle || kind == WarningKind::kNoHeight;
}

// Where an input record starts: its line (the line feeds before it, plus
// one, as editors count) and its column in bytes from 1. Line 0 is no place:
// the whole file.
struct TextPosition {
  std::uint64_t line = 0;
  std::uint64_t column = 1;
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

struct Warning {
  WarningKind kind;
  TextPosition place;
  std::string detail;
};

// Where warnings go. Implementations keep what they need; raises only
// std::bad_alloc.
class WarningSink {
 public:
  virtual ~WarningSink() = default;
  virtual void warn(Warning warning) = 0;
};

// For the uses that say nothing (the dialogue).
class UnsaidWarnings : public WarningSink {
 public:
  void warn(Warning) override {}
};

// Keeps the first `kKept` warnings whole, and as many errors (is_error) and
// notes beside them, so that ten warnings never hide the error that makes
// the run fail; counts every warning by its kind: its memory stays the same
// however many warnings come.
class WarningTally : public WarningSink {
 public:
  static constexpr std::size_t kKept = 10;

  void warn(Warning warning) override {
    const std::size_t sort = is_note(warning.kind) ? 2 : is_error(warning.kind) ? 1 : 0;
    if (sort != 2) {
      ++counts_[static_cast<std::size_t>(warning.kind)];
      ++total_;
    }
    if (kept_of_[sort] == kKept) return;
    ++kept_of_[sort];
    kept_.push_back(std::move(warning));
  }

  // Warnings, errors and notes in the order they came.
  const std::vector<Warning>& kept() const { return kept_; }
  // Every warning and error, kept or not; notes are neither.
  std::uint64_t total() const { return total_; }
  // The errors among them.
  std::uint64_t errors() const {
    std::uint64_t errors = 0;
    for (std::size_t kind = 0; kind < kWarningKinds; ++kind) {
      if (is_error(static_cast<WarningKind>(kind))) errors += counts_[kind];
    }
    return errors;
  }
  std::uint64_t count(WarningKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }

 private:
  std::vector<Warning> kept_;
  std::array<std::uint64_t, kWarningKinds> counts_{};
  std::uint64_t total_ = 0;
  // How many warnings, errors and notes are kept.
  std::array<std::size_t, 3> kept_of_{};
};

}  // namespace trivert
