#include "input/file_name.h"

#include <algorithm>
#include <array>
#include <optional>

#include "failures/run_failure.h"
#include "input/input_places.h"

namespace trivert {

namespace {

constexpr std::size_t kResolvedLimit = 129;
constexpr std::size_t kBaseLimit = 8;
constexpr std::size_t kExtensionLimit = 3;
constexpr std::string_view kSeparators = "\\/";
constexpr std::string_view kForbidden = "\"+,:;<=>[]|";

[[noreturn]] void refuse(int code, InputPlace place) { raise_failure(code, Area::kInput, place); }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_separator(char c) { return kSeparators.find(c) != std::string_view::npos; }

// The resolved name as it grows; refuses the character that would make it
// pass the limit. It always begins with the drive and a separator once the
// first component is reached, and before every component it ends in one.
class ResolvedText {
 public:
  void append(char c) {
    if (text_.size() == kResolvedLimit) refuse(code::kBadFileName, InputPlace::kNameTooLong);
    text_.push_back(c);
  }

  // ".." takes away the component before it, keeping the separator before that.
  void drop_last_component() {
    if (text_.size() <= 3) refuse(code::kBadFileName, InputPlace::kDotDotAtRoot);
    text_.pop_back();
    text_.resize(text_.find_last_of(kSeparators) + 1);
  }

  bool ends_in_backslash() const { return !text_.empty() && text_.back() == '\\'; }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

// The drive's current folder in the form "C:\HOME\ANN\".
void append_current_folder(FileSystem& files, char drive, ResolvedText& out) {
  DriveFolder current = files.current_folder(drive);
  if (current.error == PlatformError::kNotReady) {
    refuse(code::kDiskNotReady, InputPlace::kDriveNotReady);
  }
  if (current.error == PlatformError::kNoSuchUnit) {
    refuse(code::kDeviceUnavailable, InputPlace::kNoSuchDrive);
  }
  if (current.error != PlatformError::kNone) {
    refuse(code::kDeviceUnavailable, InputPlace::kNoCurrentDirectory);
  }
  std::string_view rest = current.folder;
  if (!rest.empty() && is_separator(rest.front())) rest.remove_prefix(1);
  out.append(drive);
  out.append(':');
  out.append('\\');
  for (char c : rest) out.append(is_separator(c) ? '\\' : upper(c));
  if (!out.ends_in_backslash()) out.append('\\');
}

// "." and "..": the only components that may begin with a point.
void append_dot_component(std::string_view component, ResolvedText& out) {
  if (component == "..") {
    out.drop_last_component();
  } else if (component != ".") {
    refuse(code::kBadFileName, InputPlace::kMisplacedDot);
  }
}

// An eight-plus-three component: the ninth character of the base begins the
// extension behind an inserted point; extension characters past three are
// dropped, but still count as characters of the name.
void append_named_component(std::string_view component, ResolvedText& out) {
  std::size_t base = 0;
  std::optional<std::size_t> extension;
  for (char c : component) {
    if (c == '.') {
      if (extension) refuse(code::kBadFileName, InputPlace::kSecondDot);
      extension = 0;
      out.append('.');
    } else if (!extension && base == kBaseLimit) {
      extension = 1;
      out.append('.');
      out.append(upper(c));
    } else if (!extension) {
      ++base;
      out.append(upper(c));
    } else if (*extension < kExtensionLimit) {
      ++*extension;
      out.append(upper(c));
    }
  }
}

void check_characters(std::string_view component) {
  for (char c : component) {
    if (static_cast<unsigned char>(c) < 32 || kForbidden.find(c) != std::string_view::npos) {
      refuse(code::kBadFileName, InputPlace::kForbiddenCharacter);
    }
  }
}

// Each component, then its separator as typed; "." and ".." take their
// separator with them.
void append_path(std::string_view path, ResolvedText& out) {
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find_first_of(kSeparators, start);
    std::string_view component = path.substr(start, end - start);
    check_characters(component);
    bool dotted = !component.empty() && component.front() == '.';
    if (dotted) {
      append_dot_component(component, out);
    } else {
      append_named_component(component, out);
    }
    if (end == std::string_view::npos) return;
    if (!dotted) out.append(path[end]);
    start = end + 1;
  }
}

void check_last_component(std::string_view path) {
  std::string_view last = path.substr(path.find_last_of(kSeparators) + 1);
  if (last.find_first_of("*?") != std::string_view::npos) {
    refuse(code::kBadFileName, InputPlace::kWildcard);
  }
}

}  // namespace

ResolvedName resolve_name(std::string_view typed, FileSystem& files) {
  if (typed.empty()) refuse(code::kBadFileNameOrNumber, InputPlace::kEmptyName);
  if (DeviceWord device = device_word(typed); device != DeviceWord::kNone) return {device, {}, {}};

  bool has_drive = typed.size() >= 2 && typed[1] == ':';
  char drive = has_drive ? upper(typed[0]) : files.current_drive();
  std::string_view path = has_drive ? typed.substr(2) : typed;
  bool absolute = !path.empty() && is_separator(path.front());

  ResolvedText out;
  if (absolute) {
    out.append(drive);
    out.append(':');
  } else {
    append_current_folder(files, drive, out);
  }
  append_path(path, out);
  check_last_component(path);
  // A drive whose root cannot be reached: the name rules still come first.
  std::optional<std::string> opened = files.path_on_drive(drive, path);
  if (!opened) refuse(code::kPathNotFound, InputPlace::kNoDriveRoot);
  return {DeviceWord::kNone, out.take(), std::move(*opened)};
}

}  // namespace trivert
