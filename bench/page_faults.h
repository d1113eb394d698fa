// Page faults of this process (every thread's), for benchmarks whose cost may hide in first
// touches of memory: BENCH_VERBOSE prints them beside the times.
#pragma once

#include <sys/resource.h>

namespace bench {

inline long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

}  // namespace bench
