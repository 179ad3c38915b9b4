/*
 * Translates Windows error codes into PlatformError by searching short constant tables. Each
 * public function hands look_up its own list: kCommon is in all of them, and the other tables hold
 * what depends on the operation. ERROR_DISK_FULL, for example, becomes kNoRoom through open_error
 * or create_error but kNoSpace through transfer_error.
 */
#include "platform/error_mapping_win32.h"

#include <windows.h>

#include <initializer_list>
#include <span>

namespace trivert {
namespace {

// Not named by every SDK's headers.
constexpr unsigned long kDiskQuotaExceeded = 1295;

struct CodeReason {
  unsigned long code;
  PlatformError reason;
};

constexpr CodeReason kCommon[] = {
    {ERROR_FILE_NOT_FOUND, PlatformError::kFileMissing},
    {ERROR_PATH_NOT_FOUND, PlatformError::kPathMissing},
    {ERROR_TOO_MANY_OPEN_FILES, PlatformError::kNoHandle},
    {ERROR_ACCESS_DENIED, PlatformError::kAccessDenied},
    {ERROR_SHARING_VIOLATION, PlatformError::kLocked},
    {ERROR_LOCK_VIOLATION, PlatformError::kLocked},
    {ERROR_WRITE_PROTECT, PlatformError::kWriteProtected},
    {ERROR_BAD_UNIT, PlatformError::kNoSuchUnit},
    {ERROR_NOT_READY, PlatformError::kNotReady},
    {ERROR_NOT_DOS_DISK, PlatformError::kUnknownMedium},
    {ERROR_UNRECOGNIZED_MEDIA, PlatformError::kUnknownMedium},
    {ERROR_WRITE_FAULT, PlatformError::kWriteFault},
    {ERROR_OUT_OF_PAPER, PlatformError::kOutOfPaper},
    {ERROR_CRC, PlatformError::kDeviceError},
    {ERROR_SEEK, PlatformError::kDeviceError},
    {ERROR_SECTOR_NOT_FOUND, PlatformError::kDeviceError},
    {ERROR_READ_FAULT, PlatformError::kDeviceError},
    {ERROR_GEN_FAILURE, PlatformError::kDeviceError},
    {ERROR_IO_DEVICE, PlatformError::kIo},
};

// Holds the same three codes as kTransferring with another reason, so the two must not share one
// list: whichever came first would hide the other.
constexpr CodeReason kOpening[] = {
    {ERROR_HANDLE_DISK_FULL, PlatformError::kNoRoom},
    {ERROR_DISK_FULL, PlatformError::kNoRoom},
    {kDiskQuotaExceeded, PlatformError::kNoRoom},
};

// A name the system cannot follow to its end (too long, a component it
// takes for no name, a loop of links): reading it is one more missing file,
// but no file can be made there.
constexpr CodeReason kUnfollowable[] = {
    {ERROR_INVALID_NAME, PlatformError::kPathMissing},
    {ERROR_FILENAME_EXCED_RANGE, PlatformError::kPathMissing},
    {ERROR_CANT_RESOLVE_FILENAME, PlatformError::kPathMissing},
};

constexpr CodeReason kTransferring[] = {
    {ERROR_HANDLE_DISK_FULL, PlatformError::kNoSpace},
    {ERROR_DISK_FULL, PlatformError::kNoSpace},
    {kDiskQuotaExceeded, PlatformError::kNoSpace},
};

using Table = std::span<const CodeReason>;

// Tables are searched in the order given and the first match wins, so a code present in two of
// them takes the reason of the earlier one. A code found in none gives kOther.
PlatformError look_up(std::initializer_list<Table> tables, unsigned long code) {
  for (Table table : tables) {
    for (const CodeReason& entry : table) {
      if (entry.code == code) return entry.reason;
    }
  }
  return PlatformError::kOther;
}

}  // namespace

PlatformError open_error(unsigned long code) { return look_up({kOpening, kCommon}, code); }

// The third table is the only difference from open_error: ERROR_INVALID_NAME is in neither
// kOpening nor kCommon, so it is kOther there and kPathMissing here.
PlatformError create_error(unsigned long code) {
  return look_up({kOpening, kCommon, kUnfollowable}, code);
}

PlatformError transfer_error(unsigned long code) { return look_up({kTransferring, kCommon}, code); }

}  // namespace trivert
