#include "failures/failure_messages.h"

#include <gtest/gtest.h>

#include "failures/run_failure.h"

namespace trivert {
namespace {

TEST(FailureMessages, ACodeWithoutARowIsUnprintable) {
  // The samples lie below the first row (0, 1), in gaps between rows (8, 100) and just before the
  // last row (254).
  for (int code : {0, 1, 8, 100, 254}) EXPECT_EQ(failure_message(code), "Unprintable error");
}

TEST(FailureMessages, InternalFailuresCarryTheirOwnText) {
  EXPECT_STREQ(RunFailure(InternalFailure::kOutOfStackSpace, {Area::kFailures, 1}).what(),
               "Out of stack space");
  EXPECT_STREQ(RunFailure(InternalFailure::kStringSpaceCorrupt, {Area::kFailures, 1}).what(),
               "String space corrupt");
  // A failure built from a code has no internal kind, so what() goes on to the table.
  EXPECT_STREQ(RunFailure(code::kDiskFull, {Area::kScene, 1}).what(), "Disk full");
}

}  // namespace
}  // namespace trivert
