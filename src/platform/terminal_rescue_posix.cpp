#include "platform/terminal_rescue_posix.h"

#include <unistd.h>

#include <csignal>

namespace trivert {
namespace {

struct Remembered {
  int fd = -1;
  termios settings{};
};

constexpr int kMostTerminals = 2;
Remembered g_terminals[kMostTerminals];
volatile sig_atomic_t g_count = 0;
volatile sig_atomic_t g_screen = -1;

constexpr char kReset[] = "\x1b[r\x1b[0m\r\n";

void on_ending_signal(int signal_number) {
  if (g_count > 0 && g_screen >= 0) {
    ssize_t ignored = ::write(g_screen, kReset, sizeof kReset - 1);
    (void)ignored;
  }
  for (int i = 0; i < g_count; ++i) {
    ::tcsetattr(g_terminals[i].fd, TCSADRAIN, &g_terminals[i].settings);
  }
  ::_exit(128 + signal_number);
}

void install(int signal_number) {
  struct sigaction current {};
  if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  sigaddset(&action.sa_mask, SIGINT);
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void TerminalRescue::install_handlers() {
  install(SIGTERM);
  install(SIGHUP);
}

// The entry is complete before the count admits it, so a signal arriving in
// between never sees half of it.
void TerminalRescue::remember(int screen, int fd, const termios& settings) {
  if (g_count >= kMostTerminals) return;
  g_terminals[g_count] = Remembered{fd, settings};
  g_screen = screen;
  g_count = g_count + 1;
}

void TerminalRescue::forget() { g_count = 0; }

}  // namespace trivert
