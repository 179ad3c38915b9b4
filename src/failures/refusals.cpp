#include "failures/refusals.h"

#include <algorithm>
#include <array>
#include <span>

#include "failures/run_failure.h"

namespace trivert {
namespace {

struct Refusal {
  PlatformError reason;
  int code;
};

struct RefusalTable {
  FileOperation operation;
  std::span<const Refusal> rows;
  int otherwise;  // the failure for every reason not in the rows
};

// Every other reason, a missing file and no free handle among them, is "File
// not found".
constexpr Refusal kOpeningForReading[] = {
    {PlatformError::kPathMissing, code::kPathNotFound},
    {PlatformError::kAccessDenied, code::kPathFileAccessError},
    {PlatformError::kIsFolder, code::kPathFileAccessError},
    {PlatformError::kLocked, code::kPermissionDenied},
    {PlatformError::kIo, code::kDeviceIoError},
};

// A disk file refuses with a lock or sharing violation, or the access fails.
constexpr Refusal kReadingBlocks[] = {
    {PlatformError::kLocked, code::kPermissionDenied},
};

// Every other reason (a missing last component, no space while creating,
// ...) counts as a file that cannot be created, like a full folder.
constexpr Refusal kCreating[] = {
    {PlatformError::kPathMissing, code::kPathNotFound},
    {PlatformError::kAccessDenied, code::kPathFileAccessError},
    {PlatformError::kIsFolder, code::kPathFileAccessError},
    {PlatformError::kReadOnlyFileSystem, code::kPermissionDenied},
    {PlatformError::kLocked, code::kPermissionDenied},
    {PlatformError::kNoHandle, code::kTooManyFiles},
    {PlatformError::kNoRoom, code::kTooManyFiles},
    {PlatformError::kIo, code::kDeviceIoError},
};

// Every other reason is the file system refusing the operation.
constexpr Refusal kWritingPieces[] = {
    {PlatformError::kNoSpace, code::kDiskFull},
    {PlatformError::kIo, code::kDeviceIoError},
};

// What a drive or device reports means the same in every operation.
constexpr Refusal kDriveAndDevice[] = {
    {PlatformError::kNotReady, code::kDiskNotReady},
    {PlatformError::kNoSuchUnit, code::kDeviceUnavailable},
    {PlatformError::kUnknownMedium, code::kDiskMediaError},
    {PlatformError::kWriteProtected, code::kPermissionDenied},
    {PlatformError::kWriteFault, code::kDeviceFault},
    {PlatformError::kOutOfPaper, code::kOutOfPaper},
    {PlatformError::kDeviceError, code::kDeviceIoError},
};

constexpr std::array<RefusalTable, 5> kTables{{
    {FileOperation::kOpenForReading, kOpeningForReading, code::kFileNotFound},
    {FileOperation::kReadBlock, kReadingBlocks, code::kPathFileAccessError},
    {FileOperation::kReadDevice, {}, code::kDeviceIoError},
    {FileOperation::kCreate, kCreating, code::kTooManyFiles},
    {FileOperation::kWritePiece, kWritingPieces, code::kPathFileAccessError},
}};

const Refusal* row_for(std::span<const Refusal> rows, PlatformError error) {
  auto row = std::find_if(rows.begin(), rows.end(),
                          [error](const Refusal& r) { return r.reason == error; });
  return row == rows.end() ? nullptr : &*row;
}

}  // namespace

int refusal_code(FileOperation operation, PlatformError error) {
  const RefusalTable& table =
      *std::find_if(kTables.begin(), kTables.end(),
                    [operation](const RefusalTable& t) { return t.operation == operation; });
  if (const Refusal* row = row_for(table.rows, error)) return row->code;
  if (const Refusal* row = row_for(kDriveAndDevice, error)) return row->code;
  return table.otherwise;
}

}  // namespace trivert
