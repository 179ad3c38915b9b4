/*
 * Holds each POSIX platform in a function-local static, so only the one asked for is built.
 */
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

ProgramArguments program_arguments(int argc, char** argv) {
  // Needs argc of at least 1.
  return {std::vector<std::string>(argv + 1, argv + argc), std::nullopt};
}

}  // namespace trivert
