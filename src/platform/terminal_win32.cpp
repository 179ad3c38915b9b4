/*
 * Drives the console through two handles, one for the screen and one for the keyboard, either of
 * which is null when there is none. The constructor picks them, enter_raw_mode() saves their modes
 * and changes them, and restore() puts them back; ConsoleEvents holds the same saved state
 * meanwhile. Reading goes from the console's records through take_records() into pending_, from
 * which read_byte() hands out one byte at a time. Writing turns UTF-8 into UTF-16 first, and
 * take_records() uses it too, for the bell.
 */
#include "platform/terminal_win32.h"

#include <windows.h>

#include <chrono>
#include <string>

#include "platform/console_record_win32.h"
#include "platform/standard_streams_win32.h"

namespace trivert {
namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kScreenModes =
    ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
// Taken off the keyboard's saved mode. Without processed input Ctrl-C arrives as a key instead of
// a signal.
constexpr DWORD kCookedInput = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT |
                               ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT;
// Bounds the array on the stack. Records beyond it stay in the console's queue and keep its handle
// signalled, so the next wait returns at once.
constexpr DWORD kMostRecords = 64;

// Reaches the console when a standard stream is redirected. The caller owns the handle; failure
// gives null, the members' one value for none. Read access is asked for CONOUT$ as well, since
// reading its mode needs it.
HANDLE console_named(const wchar_t* name) {
  HANDLE handle =
      ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (is_console_handle(handle)) return handle;
  ::CloseHandle(handle);
  return nullptr;
}

// Milliseconds left for the wait; INFINITE waits without limit.
DWORD remaining_ms(int timeout_ms, Clock::time_point start) {
  if (timeout_ms < 0) return INFINITE;
  auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  // With a timeout of 100, 30 ms spent leave 70, and 120 spent leave 0, which still polls the
  // handles once.
  return spent.count() >= timeout_ms ? 0 : static_cast<DWORD>(timeout_ms - spent.count());
}

// The screen's bytes are UTF-8; written as UTF-16 they show the same
// whatever the console makes of its code page.
std::wstring utf16(std::string_view bytes) {
  // MultiByteToWideChar treats a length of 0 as an error, so the empty text is answered here.
  if (bytes.empty()) return {};
  // The first call measures only. The size is in UTF-16 units: a character of two bytes gives one,
  // a character of four bytes gives two.
  int size =
      ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) {
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                          size);
  }
  return text;
}

}  // namespace

Win32Terminal::Win32Terminal() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (is_console_handle(output)) {
    screen_ = output;
  } else {
    // Also kept in opened_screen_, which marks the handle as one to close; a standard handle is
    // borrowed and leaves that member null.
    screen_ = opened_screen_ = console_named(L"CONOUT$");
  }
  if (is_console_handle(input)) {
    keyboard_ = input;
  } else {
    keyboard_ = opened_keyboard_ = console_named(L"CONIN$");
  }
  ConsoleEvents::install();
  ConsoleEvents::watch_break(false);
}

Win32Terminal::~Win32Terminal() {
  // The modes go back before the handles close, as saved_ may hold those same handles. The call is
  // qualified because a destructor runs this class's own version anyway.
  Win32Terminal::restore();
  if (opened_screen_ != nullptr) ::CloseHandle(opened_screen_);
  if (opened_keyboard_ != nullptr) ::CloseHandle(opened_keyboard_);
}

// The rows the window shows; a window of no columns is as unknown as none.
int Win32Terminal::rows() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (screen_ == nullptr || ::GetConsoleScreenBufferInfo(screen_, &info) == FALSE) return 0;
  if (info.srWindow.Right < info.srWindow.Left) return 0;
  // Both edges are inclusive: Top 10 and Bottom 34 are 25 rows.
  return info.srWindow.Bottom - info.srWindow.Top + 1;
}

// Everything is remembered before anything changes, so that a refusal, a
// closing console or any later ending puts back all that was changed.
bool Win32Terminal::enter_raw_mode() {
  // Saving again while raw would record the raw modes as the ones to put back.
  if (raw_) return true;
  // Cleared first, so a side whose mode cannot be read keeps a null handle here, and its set
  // method then refuses.
  saved_ = SavedConsole{};
  saved_.input_code_page = ::GetConsoleCP();
  saved_.output_code_page = ::GetConsoleOutputCP();
  DWORD mode = 0;
  if (screen_ != nullptr && ::GetConsoleMode(screen_, &mode) != FALSE) {
    saved_.screen = screen_;
    saved_.screen_mode = mode;
  }
  if (keyboard_ != nullptr && ::GetConsoleMode(keyboard_, &mode) != FALSE) {
    saved_.keyboard = keyboard_;
    saved_.keyboard_mode = mode;
  }
  ConsoleEvents::remember(saved_);
  // A side that does not exist counts as set. If the keyboard refuses after the screen has
  // changed, both go back.
  if (!set_screen_mode() || !set_keyboard_mode()) {
    put_console_back(saved_);
    ConsoleEvents::forget();
    return false;
  }
  raw_ = true;
  return true;
}

bool Win32Terminal::set_screen_mode() {
  if (screen_ == nullptr) return true;
  if (saved_.screen == nullptr) return false;
  // The saved bits stay on and the new ones are added.
  if (::SetConsoleMode(screen_, saved_.screen_mode | kScreenModes) == FALSE) return false;
  ::SetConsoleOutputCP(CP_UTF8);
  return true;
}

// A console that knows no virtual terminal input still gives its keys as
// records; the virtual-key table stands in for the sequences then.
bool Win32Terminal::set_keyboard_mode() {
  if (keyboard_ == nullptr) return true;
  if (saved_.keyboard == nullptr) return false;
  const DWORD raw = saved_.keyboard_mode & ~kCookedInput;
  // The second attempt leaves out virtual terminal input, for a console that rejects the first
  // mode as a whole.
  return ::SetConsoleMode(keyboard_, raw | ENABLE_VIRTUAL_TERMINAL_INPUT) != FALSE ||
         ::SetConsoleMode(keyboard_, raw) != FALSE;
}

void Win32Terminal::restore() {
  // Nothing is put back unless raw mode was entered, so a second call leaves the console's modes
  // alone.
  if (raw_) put_console_back(saved_);
  raw_ = false;
  ConsoleEvents::forget();
}

void Win32Terminal::set_resting_row(int row) { ConsoleEvents::rest_cursor_on(row); }

// Each call is converted on its own, so all bytes of a character must come in the same call.
// Failure is silent and drops the rest.
void Win32Terminal::write(std::string_view bytes) {
  if (screen_ == nullptr) return;
  std::wstring text = utf16(bytes);
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD moved = 0;
    if (::WriteConsoleW(screen_, text.data() + done, static_cast<DWORD>(text.size() - done), &moved,
                        nullptr) == FALSE ||
        moved == 0) {
      return;
    }
    done += moved;
  }
}

// The break event is watched beside the keyboard, so a Ctrl-Break ends the
// wait whether it came before or during it.
ByteRead Win32Terminal::read_byte(int timeout_ms) {
  if (keyboard_ == nullptr) return {ReadStatus::kClosed, 0};
  // Taken once, so records that give no bytes, such as a key's release, do not lengthen the wait.
  const Clock::time_point start = Clock::now();
  for (;;) {
    // Asked before pending_, so a break overtakes bytes already decoded.
    if (ConsoleEvents::take_break()) return {ReadStatus::kInterrupt, 0};
    if (!pending_.empty()) {
      unsigned char byte = pending_.front();
      pending_.pop_front();
      return {ReadStatus::kByte, byte};
    }
    HANDLE waits[2] = {keyboard_, ConsoleEvents::break_event()};
    DWORD woke = ::WaitForMultipleObjects(waits[1] != nullptr ? 2 : 1, waits, FALSE,
                                          remaining_ms(timeout_ms, start));
    if (woke == WAIT_TIMEOUT) return {ReadStatus::kTimeout, 0};
    // The top of the loop takes the break, which keeps its reporting in one place.
    if (woke == WAIT_OBJECT_0 + 1) continue;
    // After records are taken the loop turns again: they may have given several bytes or none.
    if (woke != WAIT_OBJECT_0 || !take_records()) return {ReadStatus::kClosed, 0};
  }
}

bool Win32Terminal::take_records() {
  DWORD waiting = 0;
  if (::GetNumberOfConsoleInputEvents(keyboard_, &waiting) == FALSE) return false;
  // ReadConsoleInputW blocks on an empty queue, which would ignore the caller's timeout.
  if (waiting == 0) return true;
  INPUT_RECORD records[kMostRecords];
  DWORD got = 0;
  if (::ReadConsoleInputW(keyboard_, records, waiting < kMostRecords ? waiting : kMostRecords,
                          &got) == FALSE) {
    return false;
  }
  for (DWORD i = 0; i < got; ++i) {
    ConsoleKeyBytes key = key_bytes_of(console_event_of(records[i]));
    pending_.insert(pending_.end(), key.bytes.begin(), key.bytes.end());
    if (key.bell) write("\a");
  }
  return true;
}

void Win32Terminal::discard_typed_ahead() {
  // Typed keys can wait in two places, the console's queue and pending_; both must be emptied.
  if (keyboard_ != nullptr) ::FlushConsoleInputBuffer(keyboard_);
  pending_.clear();
}

void Win32Terminal::watch_break(bool on) { ConsoleEvents::watch_break(on); }

}  // namespace trivert
