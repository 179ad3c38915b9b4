#pragma once

namespace trivert {

// Why the platform refused an operation. Each subsystem turns these into the
// failure codes it raises; the platform itself raises nothing.
enum class PlatformError {
  kNone,
  kFileMissing,         // the last component does not exist
  kPathMissing,         // a folder of the path does not exist, or is not a folder
  kAccessDenied,        // no permission
  kLocked,              // a lock or sharing violation
  kIsFolder,            // the name is a folder
  kReadOnlyFileSystem,  // the file system is mounted read-only
  kNoHandle,            // no free handle (per process or system-wide)
  kNoRoom,              // no room for a new file (folder or inode table full)
  kNoSpace,             // no space, quota exhausted, or file-size limit
  kIo,                  // the device reported an I/O error
  // What a drive or device itself reports, whatever the operation.
  kNotReady,        // the drive has no medium, or is not ready
  kNoSuchUnit,      // no drive or device of that name behind the letter or word
  kUnknownMedium,   // the medium in the drive is of no kind the system knows
  kWriteProtected,  // the medium refuses writing
  kWriteFault,      // the device reports a write fault
  kOutOfPaper,      // a printer is out of paper
  kDeviceError,     // any other failure the device reports (CRC, seek, sector, ...)
  kInterrupted,     // a break ended a wait for the file (no failure of the file)
  kOther,
};

}  // namespace trivert
