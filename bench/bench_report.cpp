#include "bench_report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace trivert::bench {
namespace {

constexpr long kMemoryGrowthLimitKib = 1024;

// Text beyond 255 characters is cut off. The values go straight to a C variadic call, so strings
// must be passed as c_str() and each type must fit its pattern.
std::string format(const char* pattern, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, pattern, values...);
  return line;
}

// Makes the value fit %llu whatever type std::uint64_t is on the platform.
unsigned long long count(std::uint64_t value) { return static_cast<unsigned long long>(value); }

std::string case_row(const CaseResult& r) {
  if (!r.problem.empty()) {
    return format("%-10s %8zu  FAILED: %s", r.mode.c_str(), r.vertices, r.problem.c_str());
  }
  double seconds = r.conversion_seconds;
  // The widths must stay in step with the heading in print_case_table. The rates divide by the
  // conversion time: 1,000,000 vertices in 0.5 s print as 2.000 Mvert/s.
  return format("%-10s %8zu %8.1f %8.1f %6.3f %8.3f %8.1f %7llu %7llu %7llu %7llu %8.1f %8.1f %8ld",
                r.mode.c_str(), r.vertices, seconds * 1e3, r.floor_seconds * 1e3, r.ratio,
                static_cast<double>(r.vertices) / 1e6 / seconds,
                static_cast<double>(r.output_bytes) / 1e6 / seconds, count(r.read_calls),
                count(r.write_calls), count(r.floor_read_calls), count(r.floor_write_calls),
                r.user_seconds * 1e3, r.system_seconds * 1e3, r.peak_rss_kib);
}

// The pointer leads into the caller's vector and holds only while that vector is unchanged. Null
// means the case is absent or failed.
const CaseResult* find_case(const std::vector<CaseResult>& results, const std::string& mode,
                            std::size_t vertices) {
  for (const CaseResult& r : results) {
    if (r.mode == mode && r.vertices == vertices && r.problem.empty()) return &r;
  }
  return nullptr;
}

bool judge(std::ostream& out, const std::string& what, const std::string& figure, bool met) {
  out << "  " << what << ": " << figure << (met ? "  met" : "  MISSED") << '\n';
  return met;
}

}  // namespace

void print_case_table(std::ostream& out, const std::vector<CaseResult>& results) {
  out << format("%-10s %8s %8s %8s %6s %8s %8s %7s %7s %7s %7s %8s %8s %8s", "mode", "vertices",
                "conv ms", "floor ms", "ratio", "Mvert/s", "out MB/s", "reads", "writes", "fl.rd",
                "fl.wr", "user ms", "sys ms", "peak KiB")
      << '\n';
  for (const CaseResult& r : results) out << case_row(r) << '\n';
}

bool print_targets(std::ostream& out, const std::vector<CaseResult>& results) {
  std::size_t smallest = results.front().vertices;
  std::size_t largest = results.front().vertices;
  for (const CaseResult& r : results) {
    smallest = std::min(smallest, r.vertices);
    largest = std::max(largest, r.vertices);
  }
  bool all_met = true;
  out << "targets (medians):\n";
  for (const ConversionMode& mode : conversion_modes()) {
    const CaseResult* big = find_case(results, mode.name, largest);
    const CaseResult* small = find_case(results, mode.name, smallest);
    if (big == nullptr || small == nullptr) continue;
    if (!mode.compared_with.empty()) {
      const CaseResult* reference = find_case(results, mode.compared_with, largest);
      if (reference == nullptr) continue;
      double slowdown = big->conversion_seconds / reference->conversion_seconds;
      // The processor time in the program's own code, a vertex: the part of
      // the difference the work itself makes, apart from the kernel's.
      const double user_ns =
          (big->user_seconds - reference->user_seconds) * 1e9 / static_cast<double>(largest);
      all_met &= judge(out,
                       format("%s conversion at %zu within %.0f %% of %s", mode.name.c_str(),
                              largest, (mode.slowdown_limit - 1) * 100, mode.compared_with.c_str()),
                       format("%+.1f %% (user %+.0f ns a vertex)", (slowdown - 1) * 100, user_ns),
                       slowdown <= mode.slowdown_limit);
    } else {
      double ratio = big->ratio;
      all_met &= judge(
          out, format("%s ratio at %zu <= %.1f", mode.name.c_str(), largest, mode.ratio_target),
          format("%.3f", ratio), ratio <= mode.ratio_target);
    }
    long growth = big->peak_rss_kib - small->peak_rss_kib;
    all_met &= judge(out,
                     format("%s peak memory %zu vs %zu within %ld KiB", mode.name.c_str(), largest,
                            smallest, kMemoryGrowthLimitKib),
                     format("%+ld KiB", growth), growth <= kMemoryGrowthLimitKib);
  }
  return all_met;
}

}  // namespace trivert::bench
