#pragma once

#include <functional>

#include "failures/run_failure.h"

namespace trivert {

// The one trap for failures. Unarmed until arm(); armed, it takes the first
// RunFailure raised inside guard(), becomes spent and hands the failure to its
// target. An allocation that fails inside guard() (std::bad_alloc) is the
// failure 7 "Out of memory" like any other. A spent trap takes nothing more,
// so a failure of the target itself travels on to the report. The internal
// failures always travel on.
class FailureTrap {
 public:
  using Target = std::function<void(const RunFailure&)>;

  void arm(Target target);
  bool armed() const { return static_cast<bool>(target_); }
  bool handling_failure() const { return handling_failure_; }

  // Runs the steps. When they raise and the trap takes the failure, the steps
  // are abandoned and the target runs; otherwise the failure travels on, an
  // allocation failure as the RunFailure 7.
  void guard(const std::function<void()>& steps);

 private:
  bool takes(const RunFailure& failure) const;

  Target target_;
  bool handling_failure_ = false;
};

}  // namespace trivert
