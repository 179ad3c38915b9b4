#include "platform/file_system_win32.h"

#include <windows.h>

#include "platform/code_page_437.h"
#include "platform/error_mapping_win32.h"
#include "platform/file_win32.h"
#include "platform/replaced_file_win32.h"

namespace trivert {
namespace {

constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE;
// A file being written is held alone: neither another writer nor a reader
// may open it until it is closed, so no run reads a half-written scene or
// writes into one. Readers share with everyone; a writer's exclusive share
// mode keeps them apart from it in both orders.
constexpr DWORD kExclusive = 0;

std::wstring wide_name(std::string_view bytes) {
  std::u16string text = unicode_from_code_page_437(bytes);
  return {text.begin(), text.end()};
}

std::optional<std::string> narrow_name(std::wstring_view text) {
  return code_page_437_from_unicode(std::u16string(text.begin(), text.end()));
}

bool is_drive_letter(char drive) { return drive >= 'A' && drive <= 'Z'; }

bool is_separator(char c) { return c == '\\' || c == '/'; }

OpenResult refused(PlatformError reason) { return {nullptr, reason, false}; }

// A folder opened as a file is refused as denied access.
PlatformError open_failure(DWORD code, const std::wstring& name, bool for_writing) {
  if (code == ERROR_ACCESS_DENIED) {
    DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return PlatformError::kIsFolder;
    }
  }
  return for_writing ? create_error(code) : open_error(code);
}

HANDLE open_handle(const std::wstring& name, DWORD access, DWORD disposition) {
  const DWORD share = access == GENERIC_WRITE ? kExclusive : kShared;
  return ::CreateFileW(name.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// The text a call that takes a buffer size gives, grown until it fits.
template <typename Call>
std::optional<std::wstring> grown_text(Call call) {
  std::wstring text(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD length = call(static_cast<DWORD>(text.size()), text.data());
    if (length == 0) return std::nullopt;
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(length + 1);
  }
  return std::nullopt;
}

std::optional<std::wstring> current_directory() {
  return grown_text([](DWORD size, wchar_t* into) { return ::GetCurrentDirectoryW(size, into); });
}

// The per-drive current folder; the current drive's is the process's own.
std::optional<std::wstring> folder_of_drive(char drive) {
  const std::wstring bare{static_cast<wchar_t>(drive), L':'};
  return grown_text([&](DWORD size, wchar_t* into) {
    return ::GetFullPathNameW(bare.c_str(), size, into, nullptr);
  });
}

// A drive letter behind which there is no drive, or one without a medium.
PlatformError drive_error(char drive) {
  const std::wstring root{static_cast<wchar_t>(drive), L':', L'\\'};
  if (::GetDriveTypeW(root.c_str()) == DRIVE_NO_ROOT_DIR) return PlatformError::kNoSuchUnit;
  if (::GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES) return PlatformError::kNone;
  DWORD code = ::GetLastError();
  if (code == ERROR_NOT_READY) return PlatformError::kNotReady;
  PlatformError reason = open_error(code);
  return reason == PlatformError::kUnknownMedium ? reason : PlatformError::kNoSuchUnit;
}

}  // namespace

OpenResult Win32FileSystem::open_for_reading(const std::string& path) {
  const std::wstring name = wide_name(path);
  HANDLE handle = open_handle(name, GENERIC_READ, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return refused(open_failure(::GetLastError(), name, false));
  return opened(handle, true);
}

// The existing file is opened as it is; only a missing one is created, and
// CREATE_NEW makes sure a file that appears meanwhile is not taken for new.
OpenResult Win32FileSystem::open_for_writing(const std::string& path) {
  const std::wstring name = wide_name(path);
  if (outputs_ == Outputs::kReplacedWhole) {
    if (std::optional<OpenResult> beside = open_replacing(name)) return std::move(*beside);
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    HANDLE handle = open_handle(name, GENERIC_WRITE, OPEN_EXISTING);
    if (handle != INVALID_HANDLE_VALUE) return opened(handle, true);
    DWORD code = ::GetLastError();
    if (code != ERROR_FILE_NOT_FOUND) return refused(open_failure(code, name, true));
    handle = open_handle(name, GENERIC_WRITE, CREATE_NEW);
    if (handle != INVALID_HANDLE_VALUE) return opened(handle, false);
    code = ::GetLastError();
    if (code != ERROR_FILE_EXISTS) return refused(open_failure(code, name, true));
  }
  // A dangling link: a name that cannot be followed to a file.
  return refused(PlatformError::kPathMissing);
}

// A name the system opens as no disk file: its own device names, a pipe.
bool Win32FileSystem::names_device(const std::string& path) {
  const std::wstring name = wide_name(path);
  HANDLE handle = ::CreateFileW(name.c_str(), 0, kShared | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = ::GetFileType(handle);
  ::CloseHandle(handle);
  return type != FILE_TYPE_DISK && type != FILE_TYPE_UNKNOWN;
}

// By its device path, so that no file of that name in the current folder is
// taken for it.
OpenResult Win32FileSystem::open_system_device(std::string_view name, bool for_writing) {
  const std::wstring device = L"\\\\.\\" + wide_name(name);
  HANDLE handle = ::CreateFileW(device.c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ, 0,
                                nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return refused(open_error(::GetLastError()));
  return opened(handle, true);
}

OpenResult Win32FileSystem::opened(void* handle, bool existed) const {
  return {std::make_unique<Win32File>(handle, false, terminals_), PlatformError::kNone, existed};
}

// A handle of its own, so that closing the file leaves the stream open for
// whatever the process still writes to it.
std::unique_ptr<File> Win32FileSystem::standard_stream(unsigned long which,
                                                       bool always_device) const {
  HANDLE stream = ::GetStdHandle(which);
  HANDLE copy = nullptr;
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE ||
      ::DuplicateHandle(::GetCurrentProcess(), stream, ::GetCurrentProcess(), &copy, 0, FALSE,
                        DUPLICATE_SAME_ACCESS) == FALSE) {
    return nullptr;
  }
  return std::make_unique<Win32File>(copy, always_device, terminals_);
}

// Standard output is a device whatever it is redirected to: it is never cut,
// so that >> appends.
std::unique_ptr<File> Win32FileSystem::open_standard_output() {
  return standard_stream(STD_OUTPUT_HANDLE, true);
}

// What standard input is decides its kind: redirected from a disk file it is
// read as that file is, a pipe or the console is a device.
std::unique_ptr<File> Win32FileSystem::open_standard_input() {
  return standard_stream(STD_INPUT_HANDLE, false);
}

char Win32FileSystem::current_drive() {
  std::optional<std::wstring> directory = current_directory();
  if (!directory || directory->size() < 2 || (*directory)[1] != L':') return 0;
  wchar_t letter = (*directory)[0];
  if (letter >= L'a' && letter <= L'z') letter = static_cast<wchar_t>(letter - L'a' + L'A');
  if (letter < L'A' || letter > L'Z') return 0;
  return static_cast<char>(letter);
}

DriveFolder Win32FileSystem::current_folder(char drive) {
  if (!is_drive_letter(drive)) return {{}, PlatformError::kNoSuchUnit};
  if (PlatformError error = drive_error(drive); error != PlatformError::kNone) return {{}, error};
  std::optional<std::wstring> full =
      drive == current_drive() ? current_directory() : folder_of_drive(drive);
  if (!full || full->size() < 2) return {{}, PlatformError::kOther};
  std::optional<std::string> folder = narrow_name(std::wstring_view(*full).substr(2));
  if (!folder) return {{}, PlatformError::kOther};
  return {*folder, PlatformError::kNone};
}

std::optional<std::string> Win32FileSystem::path_on_drive(char drive, std::string_view path) {
  if (!is_drive_letter(drive) || drive_error(drive) == PlatformError::kNoSuchUnit) {
    return std::nullopt;
  }
  std::string result{drive, ':'};
  if (!path.empty() && is_separator(path.front())) return result.append(path);
  DriveFolder current = current_folder(drive);
  if (current.error != PlatformError::kNone) return std::nullopt;
  result += current.folder;
  if (!path.empty() && (result.empty() || !is_separator(result.back()))) result += '\\';
  return result.append(path);
}

std::optional<FileIdentity> Win32FileSystem::identity_of(const std::string& path) {
  const std::wstring name = wide_name(path);
  HANDLE handle = ::CreateFileW(name.c_str(), 0, kShared | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FileIdentity> identity = identity_of_handle(handle);
  ::CloseHandle(handle);
  return identity;
}

}  // namespace trivert
