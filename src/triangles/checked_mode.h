#pragma once

#include "failures/warnings.h"

namespace trivert {

// Runs a streaming mode once, with the checks the caller picks: `Unchecked`
// (the dialogue: nothing looked at) when there is no sink, else `Checked`
// built on the sink and `whole_numbers` (VertexChecks), whose finish() says
// what only the whole input shows once the mode has returned at the end of
// the input. `mode` is called with the checks; a failure it raises passes by
// finish().
template <class Unchecked, class Checked, class Mode>
void run_with_checks(WarningSink* warnings, bool whole_numbers, const Mode& mode) {
  if (warnings == nullptr) {
    Unchecked unchecked;
    mode(unchecked);
    return;
  }
  Checked checked(*warnings, whole_numbers);
  mode(checked);
  checked.finish();
}

}  // namespace trivert
