#pragma once

#include "failures/run_failure.h"

namespace trivert::testing {

// The code of the RunFailure `action` raises, 0 when it raises none; for
// tests that only ask which failure came.
template <typename Action>
int failure_code(Action action) {
  try {
    action();
  } catch (const RunFailure& failure) {
    return failure.code();
  }
  return 0;
}

}  // namespace trivert::testing
