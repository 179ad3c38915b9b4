#include "platform/replaced_file_win32.h"

#include <windows.h>

#include <memory>
#include <utility>

#include "platform/error_mapping_win32.h"
#include "platform/replacement_name.h"

namespace trivert {
namespace {

// The new file's name while one is being written, for the console event
// handler, which runs on a thread of its own: the lock keeps its removal
// apart from the rename.
SRWLOCK g_lock = SRWLOCK_INIT;
std::wstring* g_noted = nullptr;

class Noted {
 public:
  Noted() { ::AcquireSRWLockExclusive(&g_lock); }
  ~Noted() { ::ReleaseSRWLockExclusive(&g_lock); }
  Noted(const Noted&) = delete;
  Noted& operator=(const Noted&) = delete;
};

BOOL WINAPI on_console_event(DWORD) {
  const Noted noted;
  if (g_noted != nullptr) ::DeleteFileW(g_noted->c_str());
  g_noted = nullptr;
  return FALSE;
}

// The name the handle's file has, links followed; the name given when the
// system cannot tell.
std::wstring final_name(HANDLE handle, const std::wstring& given) {
  std::wstring name(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), 0);
    if (length == 0) return given;
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(length + 1);
  }
  return given;
}

bool replaceable(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  return ::GetFileType(handle) == FILE_TYPE_DISK &&
         ::GetFileInformationByHandle(handle, &info) != FALSE && info.nNumberOfLinks == 1 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void close_all(HANDLE first, HANDLE second) {
  for (HANDLE handle : {first, second}) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
}

}  // namespace

Win32ReplacingFile::Win32ReplacingFile(void* fresh, void* old, std::wstring fresh_name,
                                       std::wstring target_name)
    : Win32File(fresh, false, TerminalFiles::kStayAsTheyAre),
      old_(old),
      fresh_name_(std::move(fresh_name)),
      target_name_(std::move(target_name)) {}

Win32ReplacingFile::~Win32ReplacingFile() { Win32ReplacingFile::close(); }

void Win32ReplacingFile::let_old_go() {
  if (old_ != nullptr) ::CloseHandle(old_);
  old_ = nullptr;
}

PlatformError Win32ReplacingFile::close() {
  const PlatformError closed = Win32File::close();
  let_old_go();
  if (!done_) {
    const Noted noted;
    ::DeleteFileW(fresh_name_.c_str());
    delete std::exchange(g_noted, nullptr);
    done_ = true;
  }
  return closed;
}

// Both files are let go first: the system's replacing opens them itself.
PlatformError Win32ReplacingFile::keep() {
  if (done_) return PlatformError::kNone;
  const bool existed = old_ != nullptr;
  if (const PlatformError closed = Win32File::close(); closed != PlatformError::kNone) {
    return closed;
  }
  let_old_go();
  const Noted noted;
  const BOOL moved =
      existed ? ::ReplaceFileW(target_name_.c_str(), fresh_name_.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                               nullptr, nullptr)
              : ::MoveFileExW(fresh_name_.c_str(), target_name_.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (moved == FALSE) return transfer_error(::GetLastError());
  delete std::exchange(g_noted, nullptr);
  done_ = true;
  return PlatformError::kNone;
}

std::optional<FileIdentity> Win32ReplacingFile::identity() const {
  if (old_ != nullptr) return identity_of_handle(old_);
  return Win32File::identity();
}

std::optional<OpenResult> open_replacing(const std::wstring& name) {
  HANDLE old = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD code = old == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
  if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
    return OpenResult{nullptr, PlatformError::kLocked, true};
  }
  if (code != ERROR_SUCCESS && code != ERROR_FILE_NOT_FOUND) return std::nullopt;
  if (old == INVALID_HANDLE_VALUE) old = nullptr;
  if (old != nullptr && !replaceable(old)) {
    ::CloseHandle(old);
    return std::nullopt;
  }
  const std::wstring target = old != nullptr ? final_name(old, name) : name;
  const std::wstring fresh_name = replacement_name(target, std::wstring_view(L"\\/"));
  const Noted noted;
  HANDLE fresh = ::CreateFileW(fresh_name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                               nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (fresh == INVALID_HANDLE_VALUE) {
    const DWORD refused = ::GetLastError();
    close_all(old, nullptr);
    if (refused == ERROR_SHARING_VIOLATION)
      return OpenResult{nullptr, PlatformError::kLocked, false};
    return std::nullopt;
  }
  if (g_noted != nullptr) {
    close_all(fresh, old);
    ::DeleteFileW(fresh_name.c_str());
    return std::nullopt;
  }
  g_noted = new std::wstring(fresh_name);
  return OpenResult{std::make_unique<Win32ReplacingFile>(fresh, old, fresh_name, target),
                    PlatformError::kNone, old != nullptr};
}

void install_leftover_removal() { ::SetConsoleCtrlHandler(on_console_event, TRUE); }

}  // namespace trivert
