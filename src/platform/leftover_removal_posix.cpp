#include "platform/leftover_removal_posix.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace trivert {
namespace {

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE, SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU};

constexpr std::size_t kLongestPath = 4096;
char g_path[kLongestPath + 1];
volatile sig_atomic_t g_noted = 0;

sigset_t ending_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : kEndingSignals) sigaddset(&set, signal_number);
  return set;
}

void on_ending_signal(int signal_number) {
  if (g_noted != 0) ::unlink(g_path);
  g_noted = 0;
  // The handler was reset to the default on entry: once it returns, the
  // signal raised again ends the program as it would have without it.
  ::raise(signal_number);
}

}  // namespace

void LeftoverRemoval::install_handlers() {
  for (const int signal_number : kEndingSignals) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    action.sa_mask = ending_signals();
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    ::sigaction(signal_number, &action, nullptr);
  }
}

// Copied before the mark admits it, so that a signal in between never sees
// half a name.
bool LeftoverRemoval::note(const char* path) {
  const std::size_t length = std::strlen(path);
  if (g_noted != 0 || length > kLongestPath) return false;
  std::memcpy(g_path, path, length + 1);
  g_noted = 1;
  return true;
}

void LeftoverRemoval::forget() { g_noted = 0; }

LeftoverRemoval::Held::Held() {
  const sigset_t held = ending_signals();
  ::sigprocmask(SIG_BLOCK, &held, &saved_);
}

LeftoverRemoval::Held::~Held() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace trivert
