#pragma once

#include "platform/platform_error.h"

namespace trivert {

// Turns the code of a failed Windows call (GetLastError) into the reason the
// rest of the program understands. Windows codes continue the old extended
// error codes, so most map one to one: a missing file or folder, no handle
// left, denied access, a sharing or lock violation, and what a drive or
// device reports (write-protected, no such unit, not ready, unknown medium,
// write fault, out of paper; CRC, seek, sector, read faults and general
// failure as any other device error). A full disk is "no room for a new
// file" when opening and "no space" when writing. Every other code is kOther.
// Both directions of opening share one table: Windows reports a sharing
// violation for readers too. Raises nothing.

PlatformError open_error(unsigned long code);
// The reason an opening for writing or a creation failed: as open_error,
// but a name that cannot be followed (too long, invalid, a loop of links) is a path
// that cannot be found, since no file can be made there.
PlatformError create_error(unsigned long code);
// The reason a read, write, cut or close failed.
PlatformError transfer_error(unsigned long code);

}  // namespace trivert
