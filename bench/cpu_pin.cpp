/*
 * Narrows this process to one processor and can later widen that set for children, which works
 * only after a successful pin, since that saves the earlier set and the chosen processor.
 */
#include "cpu_pin.h"

#include <sched.h>

namespace trivert::bench {
namespace {

// What this process was allowed before it was pinned, and to which.
cpu_set_t allowed_at_first;
int pinned = -1;

}  // namespace

int pin_to_current_processor() {
  const int processor = sched_getcpu();
  if (processor < 0 || sched_getaffinity(0, sizeof allowed_at_first, &allowed_at_first) != 0) {
    return -1;
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(processor, &set);
  if (sched_setaffinity(0, sizeof set, &set) != 0) return -1;
  pinned = processor;
  return processor;
}

int allow_processors(int count) {
  if (pinned < 0) return 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(pinned, &set);
  // The pinned processor counts as the first, so a count of 4 adds at most three others.
  int allowed = 1;
  for (int processor = 0; processor < CPU_SETSIZE && allowed < count; ++processor) {
    if (processor != pinned && CPU_ISSET(processor, &allowed_at_first)) {
      CPU_SET(processor, &set);
      ++allowed;
    }
  }
  return sched_setaffinity(0, sizeof set, &set) == 0 ? allowed : 0;
}

}  // namespace trivert::bench
