#include "platform/platform_win32.h"

namespace trivert {

Platform& native_platform() {
  static Win32Platform platform;
  return platform;
}

}  // namespace trivert
