/*
 * Looks bytes 80..9F up in a 32-slot table indexed by the byte minus 0x80; any other byte, or a
 * slot holding zero, falls through to its Latin-1 code.
 */
#include "hexdump/AnsiCharacter.h"

#include <array>

namespace {

constexpr char16_t kUnassigned = 0;

// Windows-1252's characters for 80..9F.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, kUnassigned, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030,      0x0160, 0x2039, 0x0152, kUnassigned, 0x017D, kUnassigned,
    kUnassigned, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122,      0x0161, 0x203A, 0x0153, kUnassigned, 0x017E, 0x0178,
};

}  // namespace

char16_t AnsiCharacter(std::uint8_t byte) {
  // For example, 0x80 reads slot 0 and gives 0x20AC, while 0x81 hits a zero slot and returns
  // 0x0081.
  if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != kUnassigned)
    return kHighControls[byte - 0x80];
  return byte;
}
