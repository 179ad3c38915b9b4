#include "platform/platform_posix.h"

namespace trivert {

Platform& posix_platform() {
  static PosixPlatform platform;
  return platform;
}

}  // namespace trivert
