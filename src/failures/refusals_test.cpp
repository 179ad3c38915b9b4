/*
 * Checks how platform refusals become failure codes, through refusal_code and failure_of. The
 * tests cover the rows and fallbacks of each operation, then the drive and device reports the
 * operations share, then work that was not refused. Expected codes are plain numbers, so a changed
 * constant in run_failure.h shows up here.
 */
#include "failures/refusals.h"

#include <gtest/gtest.h>

#include <utility>

#include "failures/run_failure.h"

namespace trivert {
namespace {

using E = PlatformError;
using Op = FileOperation;

struct Row {
  Op operation;
  E reason;
  int code;
};

// The refusal tables as the decisions on opening and writing give them, a
// reason that is not named in a table included for each operation.
TEST(Refusals, EachOperationHasItsTable) {
  // The same reason can differ by operation: kIo has a row for opening and gives 57, but none for
  // kReadBlock, which falls back to 75. kReadDevice has no rows, so even kLocked gives 57.
  const Row rows[] = {
      {Op::kOpenForReading, E::kPathMissing, 76},
      {Op::kOpenForReading, E::kFileMissing, 53},
      {Op::kOpenForReading, E::kAccessDenied, 75},
      {Op::kOpenForReading, E::kIsFolder, 75},
      {Op::kOpenForReading, E::kLocked, 70},
      {Op::kOpenForReading, E::kIo, 57},
      {Op::kOpenForReading, E::kNoHandle, 53},
      {Op::kOpenForReading, E::kOther, 53},
      {Op::kReadBlock, E::kLocked, 70},
      {Op::kReadBlock, E::kIo, 75},
      {Op::kReadBlock, E::kOther, 75},
      {Op::kReadDevice, E::kLocked, 57},
      {Op::kReadDevice, E::kOther, 57},
      {Op::kCreate, E::kPathMissing, 76},
      {Op::kCreate, E::kFileMissing, 67},
      {Op::kCreate, E::kAccessDenied, 75},
      {Op::kCreate, E::kIsFolder, 75},
      {Op::kCreate, E::kReadOnlyFileSystem, 70},
      {Op::kCreate, E::kLocked, 70},
      {Op::kCreate, E::kNoHandle, 67},
      {Op::kCreate, E::kNoRoom, 67},
      {Op::kCreate, E::kIo, 57},
      {Op::kCreate, E::kOther, 67},
      {Op::kWritePiece, E::kNoSpace, 61},
      {Op::kWritePiece, E::kIo, 57},
      {Op::kWritePiece, E::kAccessDenied, 75},
      {Op::kWritePiece, E::kOther, 75},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(refusal_code(row.operation, row.reason), row.code)
        << static_cast<int>(row.operation) << " " << static_cast<int>(row.reason);
    // An optional equals an int only when it holds that value, so an empty result fails here too.
    EXPECT_EQ(failure_of(row.operation, row.reason), row.code);
  }
}

// A drive or device report names its own failure whatever was being done.
TEST(Refusals, DriveAndDeviceReportsMeanTheSameInEveryOperation) {
  // These rows are searched after the operation's own and before its fallback: kNotReady while
  // creating gives 71, not 67.
  const std::pair<E, int> reports[] = {
      {E::kNotReady, 71},   {E::kNoSuchUnit, 68}, {E::kUnknownMedium, 72}, {E::kWriteProtected, 70},
      {E::kWriteFault, 25}, {E::kOutOfPaper, 27}, {E::kDeviceError, 57},
  };
  for (Op operation :
       {Op::kOpenForReading, Op::kReadBlock, Op::kReadDevice, Op::kCreate, Op::kWritePiece}) {
    for (const auto& [reason, code] : reports) {
      EXPECT_EQ(refusal_code(operation, reason), code)
          << static_cast<int>(operation) << " " << static_cast<int>(reason);
    }
  }
}

TEST(Refusals, DoneWorkIsNoFailure) {
  for (Op operation :
       {Op::kOpenForReading, Op::kReadBlock, Op::kReadDevice, Op::kCreate, Op::kWritePiece}) {
    // failure_of must catch kNone itself, since refusal_code would give it the fallback, 53 for
    // kOpenForReading.
    EXPECT_EQ(failure_of(operation, E::kNone), std::nullopt);
  }
}

}  // namespace
}  // namespace trivert
