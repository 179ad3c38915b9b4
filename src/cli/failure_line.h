#pragma once

#include <string>

#include "conversion/command_line_run.h"
#include "conversion/conversion_request.h"

namespace trivert {

// The one line a failed command-line conversion writes on standard error,
// ended by a line feed:
//   trivert: NAME: MESSAGE          a failure of the input or the output
//   trivert: NAME:LINE: MESSAGE     one that came from a record of the input
//   trivert: NAME:LINE:COLUMN: MESSAGE   from a record that starts inside a
//                                   line (after a comma)
//   trivert: MESSAGE                one that concerns no file
// NAME is the name as given, its control bytes escaped (shown_text), LINE
// the line the record starts on and COLUMN its byte counted from 1, as
// editors jump to them. `outcome` must hold a failure.
std::string failure_line(const CommandLineOutcome& outcome, const ConversionRequest& request);

// The line of one warning, ended by a line feed:
//   trivert: NAME:LINE: warning: WHAT   (NAME:LINE:COLUMN: as above)
//   trivert: NAME: warning: WHAT      one that concerns the whole file
// with NAME the input's name as given (escaped) and WHAT the kind's words,
// and what to do about it where something can be done. With the request's
// strict, and for the kinds that are errors anyway, "error" in place of
// "warning"; a note says "note" either way.
std::string warning_line(const Warning& warning, const ConversionRequest& request);

// The lines of the warnings kept, in their order, then, when more came than
// were kept, "trivert: NAME: N more warnings (COUNTS)" ("errors" when
// strict, "warnings and errors" when errors are among them), COUNTS saying
// how many of each kind were not shown.
std::string warning_lines(const WarningTally& tally, const ConversionRequest& request);

}  // namespace trivert
