#pragma once

#include <cstdint>
#include <string>

namespace trivert {

// What a conversion finds in its input that is likely a mistake although it
// converts: the command line says it on standard error (the front door words
// each kind), the dialogue says nothing. A warning never changes a byte of
// the output.
enum class WarningKind : std::uint8_t {
  // Two edges of the rings cross, overlap or touch, so no filling covers the
  // region exactly; `detail` holds the records of both edges, "R-S T-U".
  kRingsCross,
};

struct Warning {
  WarningKind kind;
  std::uint64_t record = 0;  // the input record it concerns, counted from 1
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

}  // namespace trivert
