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
// the output. `record` is the input record it concerns, counted from 1, or 0
// when it concerns the whole file; `detail` holds what the words need.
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
  kNoTriangle,
  // A line feed alone after the first line end was a carriage return: the
  // lines run together into one record. Said once, at the first.
  kLoneLineFeeds,
  // Fan triangles turn against the fan; `record` is that of the largest,
  // `detail` the number of them.
  kFanFolds,
  // Fan triangles that turn back by less than a sliver's area, from rounded
  // coordinates: a note, neither a warning nor an error; `detail` the number.
  kFanSlivers,
  // The walls' outline does not end at its first corner: no closing wall.
  kOpenOutline,
  // Two edges of the rings cross: new corners were made there; `detail`
  // holds the records of both edges, "R-S T-U", and " unsplit" after them
  // when the crossings were too many to split.
  kRingsCross,
  // A vertex equal to the one before it: a triangle of zero area.
  kEqualVertices,
};
inline constexpr std::size_t kWarningKinds = 11;

// A note tells what is not wrong; it is never counted as a warning.
inline bool is_note(WarningKind kind) { return kind == WarningKind::kFanSlivers; }

struct Warning {
  WarningKind kind;
  std::uint64_t record = 0;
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

// Keeps the first `kKept` warnings whole, and the notes (a conversion makes
// at most one), and counts every warning by its kind: its memory stays the
// same however many warnings come.
class WarningTally : public WarningSink {
 public:
  static constexpr std::size_t kKept = 10;

  void warn(Warning warning) override {
    const bool note = is_note(warning.kind);
    if (!note) {
      ++counts_[static_cast<std::size_t>(warning.kind)];
      if (++total_ > kKept) return;
    } else if (notes_ == kKept) {
      return;
    } else {
      ++notes_;
    }
    kept_.push_back(std::move(warning));
  }

  // Warnings and notes in the order they came.
  const std::vector<Warning>& kept() const { return kept_; }
  // Every warning, kept or not; notes are not warnings.
  std::uint64_t total() const { return total_; }
  std::uint64_t count(WarningKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }

 private:
  std::vector<Warning> kept_;
  std::array<std::uint64_t, kWarningKinds> counts_{};
  std::uint64_t total_ = 0;
  std::size_t notes_ = 0;
};

}  // namespace trivert
