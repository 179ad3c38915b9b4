#include "platform/errno_mapping_posix.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace trivert {
namespace {

// The refusals of an opening in both directions. Locks name a reason only
// when writing, and so does a name that cannot be followed (a link loop, too
// long a name): "File not found" for the reader, "Path not found" for the
// writer. Everything not named is kOther, which the reader reports as "File
// not found" and the writer as "Too many files".
struct OpeningRefusal {
  int error_number;
  PlatformError reading;
  PlatformError writing;
};

constexpr OpeningRefusal kOpeningRefusals[] = {
    {ENOTDIR, PlatformError::kPathMissing, PlatformError::kPathMissing},
    {EACCES, PlatformError::kAccessDenied, PlatformError::kAccessDenied},
    {EISDIR, PlatformError::kIsFolder, PlatformError::kIsFolder},
    {EROFS, PlatformError::kReadOnlyFileSystem, PlatformError::kReadOnlyFileSystem},
    {EMFILE, PlatformError::kNoHandle, PlatformError::kNoHandle},
    {ENOSPC, PlatformError::kNoRoom, PlatformError::kNoRoom},
    {EIO, PlatformError::kIo, PlatformError::kIo},
    {EWOULDBLOCK, PlatformError::kOther, PlatformError::kLocked},
    {ETXTBSY, PlatformError::kOther, PlatformError::kLocked},
    {ELOOP, PlatformError::kOther, PlatformError::kPathMissing},
    {ENAMETOOLONG, PlatformError::kOther, PlatformError::kPathMissing},
    {ENXIO, PlatformError::kOther, PlatformError::kOther},
};

TEST(ErrnoMapping, OpeningRefusalsInBothDirections) {
  for (const OpeningRefusal& refusal : kOpeningRefusals) {
    SCOPED_TRACE(refusal.error_number);
    EXPECT_EQ(open_error(refusal.error_number, "/", Opening::kForReading), refusal.reading);
    EXPECT_EQ(open_error(refusal.error_number, "/", Opening::kForWriting), refusal.writing);
  }
}

}  // namespace
}  // namespace trivert
