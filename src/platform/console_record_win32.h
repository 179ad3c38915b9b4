#pragma once

#include "platform/console_keys.h"

// The console's own record type, by the system's name for it; only the
// implementation needs its layout.
struct _INPUT_RECORD;  // NOLINT(bugprone-reserved-identifier)

namespace trivert {

// The fields of a console input record that the keyboard reads
// (console_keys.h turns them into bytes). Raises nothing.
ConsoleEvent console_event_of(const _INPUT_RECORD& record);

}  // namespace trivert
