#pragma once

#include <ostream>
#include <vector>

#include "case_measure.h"

namespace trivert::bench {

// The table of every case: vertices per second, output MB/s (10^6 bytes),
// system calls of the conversion and of the floor, peak memory and the ratio
// of conversion time to floor time.
void print_case_table(std::ostream& out, const std::vector<CaseResult>& results);

// Judges the targets against the largest and smallest size measured: the
// ratio of each mode at the largest size, and the growth of peak memory from
// the smallest to the largest. Returns false when one is missed.
bool print_targets(std::ostream& out, const std::vector<CaseResult>& results);

}  // namespace trivert::bench
