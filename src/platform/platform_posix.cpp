#include "platform/platform_posix.h"

namespace trivert {

Platform& native_platform() {
  static PosixPlatform platform;
  return platform;
}

Platform& native_batch_platform() {
  static PosixBatchPlatform platform;
  return platform;
}

}  // namespace trivert
