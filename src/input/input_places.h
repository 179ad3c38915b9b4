#pragma once

#include <cstdint>

namespace trivert {

// Every place in the input folder that raises a failure; the second half of a
// failure location in Area::kInput. Numbers are never reused or changed, so a
// location always names the same place; new places go at the end.
enum class InputPlace : std::uint16_t {
  kEmptyName = 1,           // the typed name is empty
  kNoCurrentDirectory = 2,  // a relative name and no current directory to be had
  kNoSuchDrive = 3,         // a relative name on a drive that does not exist
  kNoDriveRoot = 4,         // an absolute name on a drive whose root cannot be reached
  kForbiddenCharacter = 5,  // a control character, '"', '+', ',', ':' and the like
  kMisplacedDot = 6,        // a component that begins with "." but is not "." or ".."
  kDotDotAtRoot = 7,        // ".." with no component before it
  kSecondDot = 8,           // a second "." in one component
  kNameTooLong = 9,         // the resolved name would pass 129 characters
  kWildcard = 10,           // "*" or "?" in the last component
  kOpenWhileOpen = 11,      // open() on a reader that is already open
  kDeviceNotReadable = 12,  // SCRN:, CONS:, LPT1: to LPT3:
  kDeviceUnavailable = 13,  // PIPE:, COM1:, COM2:
  kNoKeyboard = 14,         // KYBD: without a terminal
  kOpenRefused = 15,        // the platform refused to open the file
  kRawModeRefused = 16,     // a character device refused raw mode
  kReadNotOpen = 17,        // read_record() on a reader that is not open
  kPastEnd = 18,            // no data left at the start of a read
  kRawTextTooLong = 19,     // the raw text of one record passes 32,766 characters
  kBlockReadFailed = 20,    // the platform failed a block read of a disk file
  kDeviceReadFailed = 21,   // the platform failed a read from a character device
  kKeyboardGone = 22,       // the keyboard closed while a record was being read
  kCloseFailed = 23,        // the platform failed to close the file
  kNoRecordMemory = 24,     // no memory for the storage of the longest record
  kNoStandardInput = 25,    // "-" given as the input when standard input cannot be had
  kDriveNotReady = 26,      // a relative name on a drive without a medium
  kBreakWhileWaiting = 27,  // a break while a FIFO's writer was awaited
  kPointLineRefused = 28,   // a line of a point list that is not a point
};

}  // namespace trivert
