#include "platform/platform_posix.h"

namespace trivert {

Platform& posix_platform() {
  static PosixPlatform platform;
  return platform;
}

Platform& posix_batch_platform() {
  static PosixBatchPlatform platform;
  return platform;
}

}  // namespace trivert
