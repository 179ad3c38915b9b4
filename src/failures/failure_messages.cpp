/*
 * Turns failures into the text a report shows. Ordinary failures are looked up by code in one
 * table, while internal ones have fixed texts of their own that never reach the table.
 */
#include "failures/failure_messages.h"

#include <array>
#include <utility>

#include "failures/run_failure.h"

namespace trivert {
namespace {

// The 255 row must stay last, because the lookup falls back on the last row. The size must match
// the rows: a shorter list would still compile, but it would end in an empty view whose data() is
// null, and what() would pass that on.
constexpr std::array<std::pair<int, std::string_view>, 24> kMessages{{
    {code::kIllegalFunctionCall, "Illegal function call"},
    {code::kOverflow, "Overflow"},
    {code::kOutOfMemory, "Out of memory"},
    {code::kTypeMismatch, "Type mismatch"},
    {code::kOutOfStringSpace, "Out of string space"},
    {code::kDeviceTimeout, "Device timeout"},
    {code::kDeviceFault, "Device fault"},
    {code::kOutOfPaper, "Out of paper"},
    {code::kBadFileNameOrNumber, "Bad file name or number"},
    {code::kFileNotFound, "File not found"},
    {code::kBadFileMode, "Bad file mode"},
    {code::kFileAlreadyOpen, "File already open"},
    {code::kDeviceIoError, "Device I/O error"},
    {code::kDiskFull, "Disk full"},
    {code::kInputPastEndOfFile, "Input past end of file"},
    {code::kBadFileName, "Bad file name"},
    {code::kTooManyFiles, "Too many files"},
    {code::kDeviceUnavailable, "Device unavailable"},
    {code::kPermissionDenied, "Permission denied"},
    {code::kDiskNotReady, "Disk not ready"},
    {code::kDiskMediaError, "Disk-media error"},
    {code::kPathFileAccessError, "Path/File access error"},
    {code::kPathNotFound, "Path not found"},
    {255, "Unprintable error"},
}};

}  // namespace

std::string_view failure_message(int code) {
  for (const auto& [row_code, message] : kMessages) {
    if (row_code == code) return message;
  }
  // Code 8, for example, matches no row and ends here.
  return kMessages.back().second;
}

const char* RunFailure::what() const noexcept {
  // The internal kind is checked first; the code counts only when there is none.
  switch (internal_) {
    case InternalFailure::kOutOfStackSpace:
      return "Out of stack space";
    case InternalFailure::kStringSpaceCorrupt:
      return "String space corrupt";
    case InternalFailure::kBreak:
      return "Break";
    case InternalFailure::kNone:
      break;
  }
  // Every message is a literal, so the view is NUL-terminated.
  return failure_message(code_).data();
}

}  // namespace trivert
