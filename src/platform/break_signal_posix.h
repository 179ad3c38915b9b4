#pragma once

namespace trivert {

// SIGINT, the break signal. While watched, its handler records it and makes
// wake_fd() readable, so that a poll() on the keyboard ends at once even when
// the signal came just before the poll began. While not watched it is
// ignored, so that a `kill -INT` from outside has no effect at all.
class BreakSignal {
 public:
  static void watch(bool on);
  // Readable while a break is pending; -1 before the first watch(true).
  static int wake_fd();
  // True once for every pending break (however many signals it gathered).
  static bool take();
};

}  // namespace trivert
