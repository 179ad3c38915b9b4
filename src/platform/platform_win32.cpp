#include "platform/platform_win32.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/code_page_437.h"

namespace trivert {

Platform& native_platform() {
  static Win32Platform platform;
  return platform;
}

Platform& native_batch_platform() {
  static Win32BatchPlatform platform;
  return platform;
}

// The narrow arguments of main() are in the system's ANSI code page, which
// is not the program's; the wide command line is split by the system's own
// rules instead.
ProgramArguments program_arguments(int, char**) {
  ProgramArguments arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) {
    const std::u16string_view text(reinterpret_cast<const char16_t*>(wide[i]));
    std::string bytes;
    for (char16_t unit : text) {
      const std::optional<unsigned char> byte = code_page_437_of(unit);
      if (!byte && !arguments.untranslatable) arguments.untranslatable = arguments.texts.size();
      bytes.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    arguments.texts.push_back(std::move(bytes));
  }
  LocalFree(wide);
  return arguments;
}

}  // namespace trivert
