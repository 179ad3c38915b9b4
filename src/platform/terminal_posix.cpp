#include "platform/terminal_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstddef>

#include "platform/break_signal_posix.h"
#include "platform/descriptor_io_posix.h"
#include "platform/terminal_rescue_posix.h"

namespace trivert {
namespace {

using Clock = std::chrono::steady_clock;

bool same_device(int a, int b) {
  struct stat first {
  }, second{};
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

// The controlling terminal opened by its general name has a device number of
// its own, not that of the terminal it stands for; but only the controlling
// terminal tells the session it leads, so two descriptors that both tell ours
// are that one terminal.
bool same_terminal(int a, int b) {
  if (a == b || same_device(a, b)) return true;
  const pid_t session = ::tcgetsid(a);
  return session != -1 && session == ::tcgetsid(b);
}

// Milliseconds left for poll(); -1 waits without limit.
int remaining_ms(int timeout_ms, Clock::time_point start) {
  if (timeout_ms < 0) return -1;
  auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  return spent.count() >= timeout_ms ? 0 : timeout_ms - static_cast<int>(spent.count());
}

}  // namespace

PosixTerminal::PosixTerminal(int input_fd, int output_fd, const char* tty_path) {
  screen_ = ::isatty(output_fd) ? output_fd : controlling_terminal(tty_path);
  keyboard_ = ::isatty(input_fd) ? input_fd : controlling_terminal(tty_path);
  TerminalRescue::install_handlers();
  BreakSignal::watch(false);
}

PosixTerminal::~PosixTerminal() {
  PosixTerminal::restore();
  if (opened_ >= 0) ::close(opened_);
}

// Opened at most once, and only when one of the two needs it.
int PosixTerminal::controlling_terminal(const char* tty_path) {
  if (opened_ < 0) opened_ = ::open(tty_path, O_RDWR | O_NOCTTY | O_CLOEXEC);
  return opened_;
}

// A size with no columns is as unknown as one with no rows.
int PosixTerminal::rows() const {
  winsize size{};
  if (screen_ < 0 || ::ioctl(screen_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 0;
  return size.ws_row;
}

// Keyboard and screen are usually one terminal, set once: setting it twice
// would save the raw settings the first setting made as the ones to hand
// back. Two terminals each get the raw settings (the screen for its output
// side). A terminal takes
// the escape sequences whatever its settings, so this never refuses: one
// whose settings cannot be read is used as it is.
bool PosixTerminal::enter_raw_mode() {
  if (!saved_.empty()) return true;
  if (keyboard_ >= 0) make_raw(keyboard_);
  if (screen_ >= 0 && (keyboard_ < 0 || !same_terminal(screen_, keyboard_))) make_raw(screen_);
  return true;
}

// TCSADRAIN: output already written goes out first; typed-ahead input stays.
void PosixTerminal::make_raw(int fd) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return;
  termios raw = settings;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  TerminalRescue::remember(screen_, fd, settings, raw);
  saved_.push_back({fd, settings});
  ::tcsetattr(fd, TCSADRAIN, &raw);
}

// The last change is undone first, so that whatever the terminals are, each
// ends with the settings it had before the first change.
void PosixTerminal::restore() {
  for (std::size_t i = saved_.size(); i > 0; --i) {
    ::tcsetattr(saved_[i - 1].fd, TCSADRAIN, &saved_[i - 1].settings);
  }
  saved_.clear();
  TerminalRescue::forget();
}

void PosixTerminal::set_resting_row(int row) { TerminalRescue::rest_cursor_on(row); }

void PosixTerminal::write(std::string_view bytes) {
  if (screen_ >= 0) write_fully(screen_, bytes.data(), bytes.size());
}

// The break pipe is watched beside the keyboard, so a SIGINT ends the wait
// whether it comes before or during the poll; so is the continuing's, which
// has the screen drawn again and the wait go on.
ByteRead PosixTerminal::read_byte(int timeout_ms) {
  if (keyboard_ < 0) return {ReadStatus::kClosed, 0};
  const Clock::time_point start = Clock::now();
  for (;;) {
    pollfd watched[3] = {{keyboard_, POLLIN, 0},
                         {BreakSignal::wake_fd(), POLLIN, 0},
                         {TerminalRescue::continued_fd(), POLLIN, 0}};
    const int ready = ::poll(watched, 3, remaining_ms(timeout_ms, start));
    const bool interrupted = ready < 0 && errno == EINTR;
    if (BreakSignal::take()) return {ReadStatus::kInterrupt, 0};
    if (TerminalRescue::take_continued() && redraw_) redraw_();
    if (interrupted) continue;
    if (ready < 0) return {ReadStatus::kClosed, 0};
    if (ready == 0) return {ReadStatus::kTimeout, 0};
    if (watched[0].revents != 0) return take_byte();
  }
}

// poll() found the keyboard readable (or hung up), so this read does not wait
// for long; an end or an error means no byte will ever come.
ByteRead PosixTerminal::take_byte() {
  char byte = 0;
  DescriptorTransfer moved = read_once(keyboard_, &byte, 1);
  if (moved.count == 1) return {ReadStatus::kByte, static_cast<unsigned char>(byte)};
  return {ReadStatus::kClosed, 0};
}

void PosixTerminal::discard_typed_ahead() {
  if (keyboard_ >= 0) ::tcflush(keyboard_, TCIFLUSH);
}

void PosixTerminal::watch_break(bool on) { BreakSignal::watch(on); }

void PosixTerminal::let_keyboard_break(bool on) {
  if (keyboard_ < 0 || saved_.empty()) return;
  termios settings{};
  if (::tcgetattr(keyboard_, &settings) != 0) return;
  if (on) {
    settings.c_lflag |= ISIG | NOFLSH;
    settings.c_cc[VINTR] = 3;
    // Only the break: Ctrl-\ and Ctrl-Z stay bytes.
    settings.c_cc[VQUIT] = _POSIX_VDISABLE;
    settings.c_cc[VSUSP] = _POSIX_VDISABLE;
  } else {
    settings.c_lflag &= ~static_cast<tcflag_t>(ISIG | NOFLSH);
  }
  ::tcsetattr(keyboard_, TCSANOW, &settings);
}

}  // namespace trivert
