/*
 * Handles the Windows console's control events and the terminate path for the whole process.
 * install() creates the break event and hooks in both handlers; a break then sets the event only
 * during a watch, while the other control events restore the console and end the process.
 * remember() arms that restoration, and either forget() or the restoration itself disarms it.
 */
#include "platform/console_events_win32.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>

namespace trivert {
namespace {

// 128 plus a signal number, as shells report it: 1 is SIGHUP, 15 is SIGTERM.
constexpr int kClosedStatus = 128 + 1;
constexpr int kEndedStatus = 128 + 15;

// The handler runs on a thread of its own, so the state it reads is either
// atomic or behind the lock.
std::atomic<bool> g_watching{false};
// Also the mark that install() has run.
HANDLE g_break = nullptr;
std::mutex g_lock;
SavedConsole g_saved;
bool g_remembered = false;
int g_resting_row = 0;
std::terminate_handler g_previous_terminate = nullptr;

std::wstring leaving_sequence(int row) {
  // Resetting the scroll region moves the cursor home, so the row has to be set after it: row 24
  // ends the text with "ESC[24;1H".
  std::wstring text = L"\x1b[r\x1b[0m";
  if (row <= 0) return text + L"\r\n";
  return text + L"\x1b[" + std::to_wstring(row) + L";1H";
}

void put_everything_back() {
  std::lock_guard<std::mutex> hold(g_lock);
  if (!g_remembered) return;
  // The sequences go out before the modes are restored, since the saved screen mode may not
  // interpret them.
  if (g_saved.screen != nullptr) {
    std::wstring text = leaving_sequence(g_resting_row);
    DWORD written = 0;
    ::WriteConsoleW(g_saved.screen, text.data(), static_cast<DWORD>(text.size()), &written,
                    nullptr);
  }
  put_console_back(g_saved);
  g_remembered = false;
}

BOOL WINAPI on_control(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    if (g_watching.load()) ::SetEvent(g_break);
    // TRUE keeps the default handler, which would end the process, from running, even when no
    // watch is on.
    return TRUE;
  }
  put_everything_back();
  ::ExitProcess(event == CTRL_CLOSE_EVENT ? kClosedStatus : kEndedStatus);
}

[[noreturn]] void on_terminate() {
  put_everything_back();
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
}

}  // namespace

void put_console_back(const SavedConsole& saved) {
  if (saved.screen != nullptr) ::SetConsoleMode(saved.screen, saved.screen_mode);
  if (saved.keyboard != nullptr) ::SetConsoleMode(saved.keyboard, saved.keyboard_mode);
  if (saved.output_code_page != 0) ::SetConsoleOutputCP(saved.output_code_page);
  if (saved.input_code_page != 0) ::SetConsoleCP(saved.input_code_page);
}

// Installed once; the terminate handler goes in front of the one there was.
void ConsoleEvents::install() {
  if (g_break != nullptr) return;
  g_break = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(on_control, TRUE);
  g_previous_terminate = std::set_terminate(on_terminate);
}

// A break from before the watch began is no break of this wait.
void ConsoleEvents::watch_break(bool on) {
  // Clears a stale break while the flag is still off, so that one arriving after the store is
  // kept.
  if (on) take_break();
  g_watching.store(on);
}

void* ConsoleEvents::break_event() { return g_break; }

bool ConsoleEvents::take_break() {
  // A timeout of zero only polls. Several breaks before one call leave the event set just once and
  // count as one.
  if (g_break == nullptr || ::WaitForSingleObject(g_break, 0) != WAIT_OBJECT_0) return false;
  ::ResetEvent(g_break);
  return true;
}

void ConsoleEvents::remember(const SavedConsole& saved) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_saved = saved;
  g_remembered = true;
}

void ConsoleEvents::rest_cursor_on(int row) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_resting_row = row;
}

void ConsoleEvents::forget() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_remembered = false;
}

}  // namespace trivert
