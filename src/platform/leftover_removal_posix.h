#pragma once

#include <csignal>

namespace trivert {

// The new file of an output being replaced whole is removed when a signal
// ends the program (HUP, INT, QUIT, TERM, PIPE, ALRM, USR1, USR2, XCPU,
// VTALRM, PROF), which then ends as the system ends any command: the
// handler removes the file, puts the signal's default action back and
// raises it again. Only SIGKILL (or a crash) can leave the file behind. The
// handler uses only async-signal-safe calls, so the name is kept in static
// storage. A signal that was ignored when the handlers were installed stays
// ignored.
class LeftoverRemoval {
 public:
  static void install_handlers();
  // The file a signal is to remove from now on, until forget(); false, and
  // nothing noted, when the name is too long to keep or one is noted already.
  static bool note(const char* path);
  static void forget();

  // Holds the signals off while it lives, so that a rename or removal and
  // the forgetting of the name happen together.
  class Held {
   public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    sigset_t saved_{};
  };
};

}  // namespace trivert
