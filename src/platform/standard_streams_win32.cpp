#include "platform/standard_streams_win32.h"

#include <windows.h>

#include <algorithm>

#include "platform/console_events_win32.h"
#include "platform/error_mapping_win32.h"

namespace trivert {
namespace {

// How often a wait for a pipe looks again; a break ends it at once.
constexpr DWORD kPipeLookMs = 10;

// GetStdHandle gives null when the process has no such handle and INVALID_HANDLE_VALUE when it
// fails.
bool usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// Why the bytes did not all go out: kNone when they did; a write that moved
// nothing without an error is no space.
PlatformError write_all(HANDLE handle, std::string_view bytes) {
  if (!usable(handle)) return bytes.empty() ? PlatformError::kNone : PlatformError::kOther;
  while (!bytes.empty()) {
    DWORD moved = 0;
    DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (::WriteFile(handle, bytes.data(), size, &moved, nullptr) == FALSE) {
      return transfer_error(::GetLastError());
    }
    if (moved == 0) return PlatformError::kNoSpace;
    bytes.remove_prefix(moved);
  }
  return PlatformError::kNone;
}

}  // namespace

bool is_console_handle(void* handle) {
  DWORD mode = 0;
  return usable(handle) && ::GetFileType(handle) == FILE_TYPE_CHAR &&
         ::GetConsoleMode(handle, &mode) != FALSE;
}

Win32StandardStreams::Win32StandardStreams()
    : input_(::GetStdHandle(STD_INPUT_HANDLE)),
      output_(::GetStdHandle(STD_OUTPUT_HANDLE)),
      error_(::GetStdHandle(STD_ERROR_HANDLE)),
      input_console_(is_console_handle(input_)),
      output_console_(is_console_handle(output_)),
      has_output_(usable(output_)),
      input_pipe_(usable(input_) && ::GetFileType(input_) == FILE_TYPE_PIPE) {}

// A read from a pipe cannot be broken off, so the wait for its bytes looks
// at the break event too. False for a break.
bool Win32StandardStreams::wait_for_pipe() {
  for (;;) {
    // Looked at before the pipe, so a break wins over bytes already waiting.
    if (ConsoleEvents::take_break()) return false;
    DWORD available = 0;
    // Fails once the writer has closed and the pipe is drained; true lets ReadFile meet that end
    // and report kClosed.
    if (::PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr) == FALSE) return true;
    if (available > 0) return true;
    HANDLE wake = ConsoleEvents::break_event();
    if (wake != nullptr) {
      ::WaitForSingleObject(wake, kPipeLookMs);
    } else {
      ::Sleep(kPipeLookMs);
    }
  }
}

ByteRead Win32StandardStreams::read_input_byte() {
  if (!usable(input_)) return {ReadStatus::kClosed, 0};
  if (input_pipe_ && !wait_for_pipe()) return {ReadStatus::kInterrupt, 0};
  char byte = 0;
  DWORD got = 0;
  // At the end of a file ReadFile succeeds with got == 0, so success alone does not mean a byte.
  if (::ReadFile(input_, &byte, 1, &got, nullptr) != FALSE && got == 1) {
    return {ReadStatus::kByte, static_cast<unsigned char>(byte)};
  }
  return {ReadStatus::kClosed, 0};
}

void Win32StandardStreams::write_output(std::string_view bytes) {
  const PlatformError error = write_all(output_, bytes);
  if (output_error_ == PlatformError::kNone) output_error_ = error;
}

void Win32StandardStreams::write_error(std::string_view bytes) { write_all(error_, bytes); }

}  // namespace trivert
