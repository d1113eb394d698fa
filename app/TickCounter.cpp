// The tick counter over the monotonic clock (never set back by clock adjustments).
#include "app/TickCounter.h"

#include <ctime>

std::uint32_t GetTickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t milliseconds =
      static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(milliseconds);
}

QString ElapsedTimeText(std::uint32_t start, std::uint32_t end) {
  const std::uint32_t difference = end - start;  // unsigned arithmetic wraps modulo 2^32
  return QString::number(static_cast<std::int32_t>(difference)) + QStringLiteral(" ms");
}
