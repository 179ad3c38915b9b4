#include "platform/break_signal_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/descriptor_io_posix.h"

namespace trivert {
namespace {

// The pipe alone holds the pending breaks: a byte written by the handler is
// either drained by take() or still there for the next one, never lost.
int g_pipe[2] = {-1, -1};

void on_break(int) {
  int saved_errno = errno;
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

bool BreakSignal::take() { return drain(g_pipe[0]); }

}  // namespace trivert
