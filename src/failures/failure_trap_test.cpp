/*
 * Checks which failures the trap takes and which travel on: none are taken while it is unarmed,
 * the first one once it is armed, and neither later ones, the target's own nor the internal ones
 * tested here.
 */
#include "failures/failure_trap.h"

#include <gtest/gtest.h>

#include <vector>

namespace trivert {
namespace {

RunFailure failure(int code) { return RunFailure(code, {Area::kFailures, 1}); }

TEST(FailureTrap, UnarmedLetsEveryFailureThrough) {
  FailureTrap trap;
  EXPECT_THROW(trap.guard([] { throw failure(code::kInputPastEndOfFile); }), RunFailure);
  EXPECT_FALSE(trap.handling_failure());
}

TEST(FailureTrap, ArmedTakesTheFirstFailureOfAnyCodeAndIsSpent) {
  std::vector<int> seen;
  FailureTrap trap;
  trap.arm([&](const RunFailure& f) { seen.push_back(f.code()); });
  int steps_after = 0;
  // The throw goes straight to the target, and guard() then returns normally, so the checks below
  // still run.
  trap.guard([&] {
    throw failure(code::kOverflow);
    ++steps_after;  // abandoned
  });
  EXPECT_EQ(seen, std::vector<int>{code::kOverflow});
  EXPECT_EQ(steps_after, 0);
  EXPECT_TRUE(trap.handling_failure());
  // Spent: nothing is trapped again.
  EXPECT_THROW(trap.guard([] { throw failure(code::kDiskFull); }), RunFailure);
}

TEST(FailureTrap, AFailureOfTheTargetIsNotTrapped) {
  FailureTrap trap;
  trap.arm([](const RunFailure&) { throw failure(code::kBadFileNameOrNumber); });
  try {
    trap.guard([] { throw failure(code::kDiskFull); });
    FAIL() << "the target's failure should travel on";
  } catch (const RunFailure& f) {
    // The two codes differ on purpose: 52 shows that the target's failure arrived, not the 61 that
    // set it off.
    EXPECT_EQ(f.code(), code::kBadFileNameOrNumber);
  }
}

TEST(FailureTrap, InternalFailuresPassByAnArmedTrap) {
  FailureTrap trap;
  bool fired = false;
  trap.arm([&](const RunFailure&) { fired = true; });
  for (InternalFailure internal :
       {InternalFailure::kOutOfStackSpace, InternalFailure::kStringSpaceCorrupt}) {
    // A failure that passes by does not spend the trap, so the same one serves both rounds.
    EXPECT_THROW(trap.guard([&] { throw RunFailure(internal, {Area::kFailures, 2}); }), RunFailure);
  }
  EXPECT_FALSE(fired);
  EXPECT_FALSE(trap.handling_failure());
}

}  // namespace
}  // namespace trivert
