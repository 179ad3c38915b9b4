#include "platform/file_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/error_mapping_win32.h"

namespace trivert {
namespace {

// One call moves at most this much, so that a count always fits a DWORD.
constexpr std::size_t kLargestCall = 1u << 30;

DWORD call_size(std::size_t size) { return static_cast<DWORD>(std::min(size, kLargestCall)); }

// A pipe whose writer is gone, or the end of a file, is the end of the data.
bool is_end_of_data(DWORD code) { return code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF; }

constexpr DWORD kCookedInput = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;

}  // namespace

Win32File::Win32File(void* handle, bool always_device, TerminalFiles terminals)
    : handle_(handle),
      device_(always_device || ::GetFileType(handle) != FILE_TYPE_DISK),
      terminals_(terminals) {}

Win32File::~Win32File() {
  if (handle_ != nullptr) Win32File::close();
}

Transfer Win32File::read(char* into, std::size_t size) {
  DWORD got = 0;
  if (::ReadFile(handle_, into, call_size(size), &got, nullptr) == FALSE) {
    DWORD code = ::GetLastError();
    if (is_end_of_data(code)) return {};
    return {0, transfer_error(code)};
  }
  return {got, PlatformError::kNone};
}

// A failure after some bytes went out is reported as the short count: the
// caller takes fewer bytes than given as a full disk.
Transfer Win32File::write(const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    DWORD moved = 0;
    if (::WriteFile(handle_, bytes + done, call_size(size - done), &moved, nullptr) == FALSE) {
      if (done == 0) return {0, transfer_error(::GetLastError())};
      break;
    }
    if (moved == 0) break;
    done += moved;
  }
  return {done, PlatformError::kNone};
}

PlatformError Win32File::truncate() {
  LARGE_INTEGER start{};
  if (::SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) == FALSE ||
      ::SetEndOfFile(handle_) == FALSE) {
    return transfer_error(::GetLastError());
  }
  return PlatformError::kNone;
}

// The handle is gone whatever CloseHandle says, so it is never retried.
PlatformError Win32File::close() {
  if (handle_ == nullptr) return PlatformError::kNone;
  restore_console();
  BOOL closed = ::CloseHandle(handle_);
  DWORD code = ::GetLastError();
  handle_ = nullptr;
  return closed != FALSE ? PlatformError::kNone : transfer_error(code);
}

// Only a console input has modes to change (an output console has no input
// events to count); every other device reads raw as it is.
PlatformError Win32File::set_raw_mode() {
  DWORD mode = 0;
  DWORD events = 0;
  if (terminals_ == TerminalFiles::kStayAsTheyAre || saved_console_mode_ ||
      ::GetConsoleMode(handle_, &mode) == FALSE ||
      ::GetNumberOfConsoleInputEvents(handle_, &events) == FALSE) {
    return PlatformError::kNone;
  }
  if (::SetConsoleMode(handle_, mode & ~kCookedInput) == FALSE) {
    return transfer_error(::GetLastError());
  }
  saved_console_mode_ = mode;
  return PlatformError::kNone;
}

void Win32File::restore_console() {
  if (saved_console_mode_) ::SetConsoleMode(handle_, *saved_console_mode_);
  saved_console_mode_.reset();
}

std::optional<FileIdentity> Win32File::identity() const { return identity_of_handle(handle_); }

std::optional<FileIdentity> identity_of_handle(void* handle) {
  FILE_ID_INFO id{};
  if (::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id) != FALSE) {
    FileIdentity identity{id.VolumeSerialNumber, 0, 0};
    std::memcpy(&identity.file, id.FileId.Identifier, sizeof identity.file);
    std::memcpy(&identity.file_high, id.FileId.Identifier + sizeof identity.file,
                sizeof identity.file_high);
    return identity;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(handle, &info) == FALSE) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow, 0};
}

// Writing at an offset. WriteFile at an offset moves a synchronous handle's
// position, so the position is put back afterwards. A device refuses as
// every other File does.
Transfer Win32File::write_at(std::uint64_t offset, const char* bytes, std::size_t size) {
  if (device_) return File::write_at(offset, bytes, size);
  LARGE_INTEGER none{};
  LARGE_INTEGER position{};
  if (::SetFilePointerEx(handle_, none, &position, FILE_CURRENT) == FALSE) {
    return {0, transfer_error(::GetLastError())};
  }
  std::size_t done = 0;
  while (done < size) {
    OVERLAPPED at{};
    const std::uint64_t where = offset + done;
    at.Offset = static_cast<DWORD>(where);
    at.OffsetHigh = static_cast<DWORD>(where >> 32);
    DWORD moved = 0;
    if (::WriteFile(handle_, bytes + done, call_size(size - done), &moved, &at) == FALSE) {
      if (done == 0) return {0, transfer_error(::GetLastError())};
      break;
    }
    if (moved == 0) break;
    done += moved;
  }
  ::SetFilePointerEx(handle_, position, nullptr, FILE_BEGIN);
  return {done, PlatformError::kNone};
}

}  // namespace trivert
