#pragma once

namespace trivert::bench {

// Keeps this process, and every child it starts from now on, on the
// processor it is running on, so that the floor and the conversion meet the
// same caches instead of a child starting cold on another core. Gives the
// processor's number, or -1 when the system would not pin (nothing changes).
int pin_to_current_processor();

// Lets the children started from now on run on `count` processors: the one
// pinned to and the next others this process was allowed before it was
// pinned, for a program that works on several threads; a count of 1 pins
// to the one again. Gives how many are allowed, or 0 when nothing was
// pinned or the system would not (nothing changes).
int allow_processors(int count);

}  // namespace trivert::bench
