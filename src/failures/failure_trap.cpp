#include "failures/failure_trap.h"

#include <optional>
#include <utility>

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
    caught = failure;
  }
  // The target runs outside the handler: what it raises is a new failure.
  handling_failure_ = true;
  target_(*caught);
}

}  // namespace trivert
