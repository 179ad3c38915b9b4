/*
 * Runs steps under a trap that hands one failure to its target and is then spent.
 */
#include "failures/failure_trap.h"

#include <new>
#include <optional>
#include <utility>

#include "failures/failure_places.h"

namespace trivert {

void FailureTrap::arm(Target target) { target_ = std::move(target); }

bool FailureTrap::takes(const RunFailure& failure) const {
  return armed() && !handling_failure_ && !failure.bypasses_trap();
}

void FailureTrap::guard(const std::function<void()>& steps) {
  std::optional<RunFailure> caught;
  try {
    steps();
    return;
  } catch (const RunFailure& failure) {
    if (!takes(failure)) throw;
    // Copied, because the caught object may be gone once the handler ends.
    caught = failure;
  } catch (const std::bad_alloc&) {
    const RunFailure failure(
        code::kOutOfMemory,
        {Area::kFailures, static_cast<std::uint16_t>(FailuresPlace::kMemoryWhileGuarded)});
    if (!takes(failure)) throw failure;
    caught = failure;
  }
  // The target runs outside the handler: what it raises is a new failure.
  handling_failure_ = true;
  // The trap is already marked spent here, so a guard() used by the target itself takes nothing.
  target_(*caught);
}

}  // namespace trivert
