#include "platform/terminal_rescue_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <exception>

#include "platform/descriptor_io_posix.h"

namespace trivert {
namespace {

struct Remembered {
  int fd = -1;
  termios settings{};
  termios raw{};
};

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
constexpr int kStoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

constexpr int kMostTerminals = 2;
Remembered g_terminals[kMostTerminals];
volatile sig_atomic_t g_count = 0;
volatile sig_atomic_t g_screen = -1;
volatile sig_atomic_t g_resting_row = 0;
std::terminate_handler g_previous_terminate = nullptr;
// Written by the continuing handler, read by the wait for a key.
int g_continued[2] = {-1, -1};

constexpr char kReset[] = "\x1b[r\x1b[0m";
// ESC[r also sends the cursor home, so it is placed again after it.
constexpr char kNextRow[] = "\r\n";

// Appends the text (without its NUL) and gives the end.
char* put(char* at, const char* text) {
  while (*text != '\0') *at++ = *text++;
  return at;
}

// A positive number of at most ten digits.
char* put_number(char* at, int number) {
  char digits[10];
  int count = 0;
  for (; number > 0; number /= 10) digits[count++] = static_cast<char>('0' + number % 10);
  while (count > 0) *at++ = digits[--count];
  return at;
}

// Built without the C library, so that a signal handler may call it.
std::size_t leaving_sequence(char* into) {
  char* at = put(into, kReset);
  const int row = g_resting_row;
  if (row <= 0) return static_cast<std::size_t>(put(at, kNextRow) - into);
  at = put(at, "\x1b[");
  at = put_number(at, row);
  return static_cast<std::size_t>(put(at, ";1H") - into);
}

// The escape sequence that leaves the screen as the shell expects it.
void write_leaving_sequence() {
  if (g_count > 0 && g_screen >= 0) {
    char sequence[64];
    ssize_t ignored = ::write(g_screen, sequence, leaving_sequence(sequence));
    (void)ignored;
  }
}

// Last remembered first, as the terminal's own restore does.
void set_saved_settings() {
  for (int i = g_count - 1; i >= 0; --i) {
    ::tcsetattr(g_terminals[i].fd, TCSADRAIN, &g_terminals[i].settings);
  }
}

void put_terminal_back() {
  write_leaving_sequence();
  set_saved_settings();
  g_count = 0;
}

// Only the foreground may set the terminal: from the background the system
// would stop the program for it (SIGTTOU).
bool in_foreground() { return g_count > 0 && ::tcgetpgrp(g_terminals[0].fd) == ::getpgrp(); }

void on_ending_signal(int signal_number) {
  put_terminal_back();
  ::_exit(128 + signal_number);
}

void install(int signal_number, void (*handler)(int));

// The terminal is handed back, the program stops as the signal's default
// does, and once continued the handler is there again for the next stop.
void on_stopping_signal(int signal_number) {
  const int saved_errno = errno;
  if (in_foreground()) {
    write_leaving_sequence();
    set_saved_settings();
  }
  ::signal(signal_number, SIG_DFL);
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, signal_number);
  ::raise(signal_number);
  ::sigprocmask(SIG_UNBLOCK, &stopping, nullptr);
  install(signal_number, on_stopping_signal);
  errno = saved_errno;
}

void on_continuing_signal(int) {
  const int saved_errno = errno;
  if (in_foreground()) {
    for (int i = 0; i < g_count; ++i) {
      ::tcsetattr(g_terminals[i].fd, TCSADRAIN, &g_terminals[i].raw);
    }
    ssize_t ignored = ::write(g_continued[1], "!", 1);
    (void)ignored;
  }
  errno = saved_errno;
}

[[noreturn]] void on_terminate() {
  put_terminal_back();
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
}

// Every handler holds off the others, so that the terminal is handed back
// and taken again in one piece.
void install(int signal_number, void (*handler)(int)) {
  struct sigaction current {};
  if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (const int held : kEndingSignals) sigaddset(&action.sa_mask, held);
  for (const int held : kStoppingSignals) sigaddset(&action.sa_mask, held);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGCONT);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

// The terminate handler is put in front of the one there was only once, so
// that it never ends up calling itself.
void TerminalRescue::install_handlers() {
  if (g_continued[0] < 0 && ::pipe2(g_continued, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_continued[0] = g_continued[1] = -1;
  }
  for (const int ending : kEndingSignals) install(ending, on_ending_signal);
  for (const int stopping : kStoppingSignals) install(stopping, on_stopping_signal);
  install(SIGCONT, on_continuing_signal);
  if (std::get_terminate() != on_terminate) g_previous_terminate = std::set_terminate(on_terminate);
}

// The entry is complete before the count admits it, so a signal arriving in
// between never sees half of it.
void TerminalRescue::remember(int screen, int fd, const termios& settings, const termios& raw) {
  if (g_count >= kMostTerminals) return;
  g_terminals[g_count] = Remembered{fd, settings, raw};
  g_screen = screen;
  g_count = g_count + 1;
}

void TerminalRescue::rest_cursor_on(int row) { g_resting_row = row; }

void TerminalRescue::forget() { g_count = 0; }

int TerminalRescue::continued_fd() { return g_continued[0]; }

bool TerminalRescue::take_continued() { return drain(g_continued[0]); }

}  // namespace trivert
