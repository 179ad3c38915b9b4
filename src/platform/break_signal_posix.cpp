#include "platform/break_signal_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace trivert {
namespace {

volatile sig_atomic_t g_pending = 0;
int g_pipe[2] = {-1, -1};

void on_break(int) {
  int saved_errno = errno;
  g_pending = 1;
  ssize_t ignored = ::write(g_pipe[1], "!", 1);
  (void)ignored;
  errno = saved_errno;
}

// Both ends are non-blocking: a handler must never wait on a full pipe, and
// draining must stop when the pipe is empty.
bool make_pipe() {
  if (g_pipe[0] >= 0) return true;
  return ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

void drain() {
  char bytes[64];
  while (g_pipe[0] >= 0 && ::read(g_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

// A break from before the watch began is no break of this wait.
void BreakSignal::watch(bool on) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_IGN;
  if (on && make_pipe()) {
    take();
    action.sa_handler = on_break;
    action.sa_flags = SA_RESTART;
  }
  ::sigaction(SIGINT, &action, nullptr);
}

int BreakSignal::wake_fd() { return g_pipe[0]; }

bool BreakSignal::take() {
  drain();
  bool pending = g_pending != 0;
  g_pending = 0;
  return pending;
}

}  // namespace trivert
