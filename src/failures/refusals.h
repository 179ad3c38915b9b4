#pragma once

#include <optional>

#include "platform/platform_error.h"

namespace trivert {

// The kinds of file operation whose platform refusals become failures. Each
// has one table, all of them in refusals.cpp.
enum class FileOperation {
  kOpenForReading,  // opening the vertex list
  kReadBlock,       // reading a disk file, and closing the vertex list
  kReadDevice,      // reading a device, and closing it: it only ever fails as a device
  kCreate,          // creating or opening the scene file for writing
  kWritePiece,      // writing a piece, cutting the old content, closing the scene file
};

// The failure code of a platform refusal of the operation: the table's row
// for the reason, or the operation's failure for every other reason.
// PlatformError::kNone counts as "every other reason"; callers ask only when
// the platform refused. Raises nothing.
int refusal_code(FileOperation operation, PlatformError error);

// What came of an operation the platform may have refused: no failure when
// it did its work (kNone), refusal_code otherwise. Raises nothing.
inline std::optional<int> failure_of(FileOperation operation, PlatformError error) {
  if (error == PlatformError::kNone) return std::nullopt;
  return refusal_code(operation, error);
}

}  // namespace trivert
