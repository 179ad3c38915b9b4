#include "platform/platform_posix.h"

namespace trivert {

Platform& native_platform() {
  static PosixPlatform platform;
  return platform;
}

}  // namespace trivert
