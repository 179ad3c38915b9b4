#include "cpu_pin.h"

#include <sched.h>

namespace trivert::bench {

int pin_to_current_processor() {
  const int processor = sched_getcpu();
  if (processor < 0) return -1;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(processor, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0 ? processor : -1;
}

}  // namespace trivert::bench
