#include "platform/platform_win32.h"

namespace trivert {

Platform& native_platform() {
  static Win32Platform platform;
  return platform;
}

Platform& native_batch_platform() {
  static Win32BatchPlatform platform;
  return platform;
}

}  // namespace trivert
