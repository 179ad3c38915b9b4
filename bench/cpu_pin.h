#pragma once

namespace trivert::bench {

// Keeps this process, and every child it starts from now on, on the
// processor it is running on, so that the floor and the conversion meet the
// same caches instead of a child starting cold on another core. Gives the
// processor's number, or -1 when the system would not pin (nothing changes).
int pin_to_current_processor();

}  // namespace trivert::bench
