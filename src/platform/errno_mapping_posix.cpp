#include "platform/errno_mapping_posix.h"

#include <sys/stat.h>

#include <cerrno>
#include <initializer_list>
#include <span>

namespace trivert {
namespace {

struct ErrnoReason {
  int error_number;
  PlatformError reason;
};

constexpr ErrnoReason kCommon[] = {
    {ENOTDIR, PlatformError::kPathMissing},      {EACCES, PlatformError::kAccessDenied},
    {EPERM, PlatformError::kAccessDenied},       {EISDIR, PlatformError::kIsFolder},
    {EROFS, PlatformError::kReadOnlyFileSystem}, {EMFILE, PlatformError::kNoHandle},
    {ENFILE, PlatformError::kNoHandle},          {EIO, PlatformError::kIo},
};

// EAGAIN and EWOULDBLOCK may be one number; listing both costs nothing.
constexpr ErrnoReason kLocks[] = {
    {EAGAIN, PlatformError::kLocked},
    {EWOULDBLOCK, PlatformError::kLocked},
    {ETXTBSY, PlatformError::kLocked},
    {EBUSY, PlatformError::kLocked},
};

constexpr ErrnoReason kOpening[] = {
    {ENOSPC, PlatformError::kNoRoom},
    {EDQUOT, PlatformError::kNoRoom},
};

// A name the system cannot follow to its end: for reading it is one more
// missing file, but a file cannot be made there, as in a missing folder.
constexpr ErrnoReason kUnfollowable[] = {
    {ELOOP, PlatformError::kPathMissing},
    {ENAMETOOLONG, PlatformError::kPathMissing},
};

constexpr ErrnoReason kTransferring[] = {
    {ENOSPC, PlatformError::kNoSpace},
    {EDQUOT, PlatformError::kNoSpace},
    {EFBIG, PlatformError::kNoSpace},
};

using Table = std::span<const ErrnoReason>;

PlatformError look_up(std::initializer_list<Table> tables, int error_number) {
  for (Table table : tables) {
    for (const ErrnoReason& entry : table) {
      if (entry.error_number == error_number) return entry.reason;
    }
  }
  return PlatformError::kOther;
}

// The folder that holds the last component of `path` ("." for a bare name).
std::string containing_folder(const std::string& path) {
  std::size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return "/";
  std::size_t slash = path.rfind('/', end);
  if (slash == std::string::npos) return ".";
  std::size_t last = path.find_last_not_of('/', slash);
  return last == std::string::npos ? std::string("/") : path.substr(0, last + 1);
}

bool is_folder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

PlatformError open_error(int error_number, const std::string& path, Opening opening) {
  if (error_number == ENOENT) {
    return is_folder(containing_folder(path)) ? PlatformError::kFileMissing
                                              : PlatformError::kPathMissing;
  }
  if (opening == Opening::kForReading) return look_up({kOpening, kCommon}, error_number);
  return look_up({kOpening, kCommon, kLocks, kUnfollowable}, error_number);
}

PlatformError transfer_error(int error_number) {
  return look_up({kTransferring, kCommon, kLocks}, error_number);
}

}  // namespace trivert
