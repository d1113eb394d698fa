// The elapsed-time text of the statement timings: modulo 2^32, read as a signed number.
#include "app/TickCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(StatementTimes, ElapsedTextWrapsModulo32Bits) {
  struct Case {
    std::uint32_t start, end;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "0 ms"},
      {100, 350, "250 ms"},
      {0xFFFFFF00u, 0x10u, "272 ms"},          // the counter wrapped during the run
      {5, 3, "-2 ms"},                         // shown as it comes out, signed
      {0, 0x7FFFFFFFu, "2147483647 ms"},
      {0, 0x80000000u, "-2147483648 ms"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ElapsedTimeText(c.start, c.end), QString(c.text)) << c.start << " " << c.end;
}

}  // namespace
