/*
 * Pins the text of every row in the message table, the fallback for codes without a row, and the
 * choice between internal and coded texts in RunFailure::what().
 */
#include "failures/failure_messages.h"

#include <gtest/gtest.h>

#include "failures/run_failure.h"

namespace trivert {
namespace {

TEST(FailureMessages, RaisedCodesHaveTheirTexts) {
  // The codes are written as plain numbers, not as the named constants, so a constant whose value
  // changes fails here.
  const std::pair<int, const char*> rows[] = {
      {5, "Illegal function call"},
      {6, "Overflow"},
      {7, "Out of memory"},
      {13, "Type mismatch"},
      {14, "Out of string space"},
      {24, "Device timeout"},
      {25, "Device fault"},
      {27, "Out of paper"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {54, "Bad file mode"},
      {55, "File already open"},
      {57, "Device I/O error"},
      {61, "Disk full"},
      {62, "Input past end of file"},
      {64, "Bad file name"},
      {67, "Too many files"},
      {68, "Device unavailable"},
      {70, "Permission denied"},
      {71, "Disk not ready"},
      {72, "Disk-media error"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {255, "Unprintable error"},
  };
  for (const auto& [code, text] : rows) EXPECT_EQ(failure_message(code), text) << code;
}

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
