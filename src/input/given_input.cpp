#include "input/given_input.h"

#include <cstdint>
#include <new>

#include "failures/refusals.h"
#include "failures/run_failure.h"
#include "input/input_places.h"
#include "input/record_text.h"

namespace trivert {

std::unique_ptr<File> open_input_path(Platform& platform, const std::string& path) {
  OpenResult opened = platform.files().open_for_reading(path);
  if (opened.error == PlatformError::kInterrupted) {
    throw RunFailure(InternalFailure::kBreak,
                     {Area::kInput, static_cast<std::uint16_t>(InputPlace::kBreakWhileWaiting)});
  }
  if (!opened.file) {
    raise_failure(refusal_code(FileOperation::kOpenForReading, opened.error), Area::kInput,
                  InputPlace::kOpenRefused);
  }
  return std::move(opened.file);
}

std::unique_ptr<File> open_given_input(Platform& platform, const std::string& path) {
  if (path != "-") return open_input_path(platform, path);
  std::unique_ptr<File> input = platform.files().open_standard_input();
  if (!input) raise_failure(code::kDeviceUnavailable, Area::kInput, InputPlace::kNoStandardInput);
  return input;
}

void take_record_storage(std::string& gathered, std::string& record) {
  if (record.capacity() >= kRawTextLimit) return;
  try {
    gathered.reserve(kRawTextLimit);
    record.reserve(kRawTextLimit);
  } catch (const std::bad_alloc&) {
    raise_failure(code::kOutOfMemory, Area::kInput, InputPlace::kNoRecordMemory);
  }
}

}  // namespace trivert
