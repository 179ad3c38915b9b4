/*
 * Checks the three mapping functions against known codes. One table drives open_error and
 * transfer_error together, and a second test covers the names on which create_error and open_error
 * part ways.
 */
#include "platform/error_mapping_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace trivert {
namespace {

using E = PlatformError;

struct CodeCase {
  unsigned long code;
  E opening;
  E transferring;
};

// The codes by their numbers, as the old extended error codes had them.
TEST(Win32ErrorMapping, CodesMapToTheirClasses) {
  // Only 39 and 112, the full-disk codes, differ between the columns. The two name errors are
  // kOther in both, because only create_error searches the table that lists them, and 0xFFFF
  // stands for a code in no table.
  const CodeCase cases[] = {
      {2, E::kFileMissing, E::kFileMissing},
      {3, E::kPathMissing, E::kPathMissing},
      {4, E::kNoHandle, E::kNoHandle},
      {5, E::kAccessDenied, E::kAccessDenied},
      {19, E::kWriteProtected, E::kWriteProtected},
      {20, E::kNoSuchUnit, E::kNoSuchUnit},
      {21, E::kNotReady, E::kNotReady},
      {23, E::kDeviceError, E::kDeviceError},
      {25, E::kDeviceError, E::kDeviceError},
      {26, E::kUnknownMedium, E::kUnknownMedium},
      {27, E::kDeviceError, E::kDeviceError},
      {28, E::kOutOfPaper, E::kOutOfPaper},
      {29, E::kWriteFault, E::kWriteFault},
      {30, E::kDeviceError, E::kDeviceError},
      {31, E::kDeviceError, E::kDeviceError},
      {32, E::kLocked, E::kLocked},
      {33, E::kLocked, E::kLocked},
      {39, E::kNoRoom, E::kNoSpace},
      {112, E::kNoRoom, E::kNoSpace},
      {1785, E::kUnknownMedium, E::kUnknownMedium},
      {ERROR_IO_DEVICE, E::kIo, E::kIo},
      {ERROR_INVALID_NAME, E::kOther, E::kOther},
      {ERROR_FILENAME_EXCED_RANGE, E::kOther, E::kOther},
      {0xFFFF, E::kOther, E::kOther},
  };
  for (const CodeCase& c : cases) {
    // The code is added to the message because all rows share these two assertions, and a failure
    // would not otherwise say which row it came from.
    EXPECT_EQ(open_error(c.code), c.opening) << c.code;
    EXPECT_EQ(transfer_error(c.code), c.transferring) << c.code;
  }
}

// Reading keeps "File not found" for them; creating says "Path not found".
TEST(Win32ErrorMapping, UnfollowableNamesArePathsNotFoundOnlyForWriting) {
  for (unsigned long code :
       {ERROR_INVALID_NAME, ERROR_FILENAME_EXCED_RANGE, ERROR_CANT_RESOLVE_FILENAME}) {
    EXPECT_EQ(open_error(code), E::kOther) << code;
    EXPECT_EQ(create_error(code), E::kPathMissing) << code;
  }
  // The extra table must not displace the others: locks and full disks keep the reasons open_error
  // gives them.
  EXPECT_EQ(create_error(ERROR_SHARING_VIOLATION), E::kLocked);
  EXPECT_EQ(create_error(ERROR_DISK_FULL), E::kNoRoom);
}

}  // namespace
}  // namespace trivert
