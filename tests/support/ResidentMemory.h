// Resident memory of this test process, for tests that check memory is given back to the system.
#pragma once

#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace testsupport {

// From /proc/self/statm; 0 when it cannot be read.
inline std::int64_t ResidentBytes() {
  long long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace testsupport
