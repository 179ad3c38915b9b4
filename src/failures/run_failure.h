#pragma once

#include <cstdint>
#include <exception>

namespace trivert {

// The room that raised a failure; the first half of a failure location. The
// numbers keep the area the triangles had when they lived there, so a
// location never changes; the filling and the modes raise nothing of their own.
enum class Area : std::uint16_t {
  kConversion = 1,
  kInput = 2,
  kNumbers = 3,
  kScene = 4,
  kFailures = 5,
  kPlatform = 6,
};

// Names the raising place: the subsystem and a number that is unique within it.
// Each subsystem lists its places in one enum (input_places.h and the like) so
// that no two places share a number and the numbers never change between runs.
struct FailureLocation {
  Area area;
  std::uint16_t place;
};

// The failure codes this program raises. The messages live in failure_messages.
namespace code {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace code

// What an operation raises when it cannot do its work. Failures are raised,
// never returned, and are caught only where a decision is made about them:
// the end-of-input trap, a question rejecting an answer, and the report.
// Two failures of the program itself are not about the conversion at all and
// pass by the end-of-input trap: they carry no code of the message table.
// A break that ended a wait for a file is no failure either: it passes the
// trap the same way and ends the run as a break at a question does.
enum class InternalFailure { kNone, kOutOfStackSpace, kStringSpaceCorrupt, kBreak };

class RunFailure : public std::exception {
 public:
  RunFailure(int code, FailureLocation location) : code_(code), location_(location) {}
  RunFailure(InternalFailure internal, FailureLocation location)
      : code_(0), location_(location), internal_(internal) {}

  int code() const { return code_; }
  FailureLocation location() const { return location_; }
  bool bypasses_trap() const { return internal_ != InternalFailure::kNone; }
  bool is_break() const { return internal_ == InternalFailure::kBreak; }

  // The message the report shows: failure_message(code) for an ordinary
  // failure, the internal failure's own text otherwise.
  const char* what() const noexcept override;

 private:
  int code_;
  FailureLocation location_;
  InternalFailure internal_ = InternalFailure::kNone;
};

// Raises RunFailure(code, {area, place}); a shorthand for the raising places.
template <typename Place>
[[noreturn]] void raise_failure(int code, Area area, Place place) {
  throw RunFailure(code, FailureLocation{area, static_cast<std::uint16_t>(place)});
}

}  // namespace trivert
