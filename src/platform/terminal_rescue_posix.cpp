#include "platform/terminal_rescue_posix.h"

#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <exception>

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
volatile sig_atomic_t g_resting_row = 0;
std::terminate_handler g_previous_terminate = nullptr;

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

void put_terminal_back() {
  if (g_count > 0 && g_screen >= 0) {
    char sequence[64];
    ssize_t ignored = ::write(g_screen, sequence, leaving_sequence(sequence));
    (void)ignored;
  }
  // Last remembered first, as the terminal's own restore does.
  for (int i = g_count - 1; i >= 0; --i) {
    ::tcsetattr(g_terminals[i].fd, TCSADRAIN, &g_terminals[i].settings);
  }
  g_count = 0;
}

void on_ending_signal(int signal_number) {
  put_terminal_back();
  ::_exit(128 + signal_number);
}

[[noreturn]] void on_terminate() {
  put_terminal_back();
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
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

// The terminate handler is put in front of the one there was only once, so
// that it never ends up calling itself.
void TerminalRescue::install_handlers() {
  install(SIGTERM);
  install(SIGHUP);
  if (std::get_terminate() != on_terminate) g_previous_terminate = std::set_terminate(on_terminate);
}

// The entry is complete before the count admits it, so a signal arriving in
// between never sees half of it.
void TerminalRescue::remember(int screen, int fd, const termios& settings) {
  if (g_count >= kMostTerminals) return;
  g_terminals[g_count] = Remembered{fd, settings};
  g_screen = screen;
  g_count = g_count + 1;
}

void TerminalRescue::rest_cursor_on(int row) { g_resting_row = row; }

void TerminalRescue::forget() { g_count = 0; }

}  // namespace trivert
