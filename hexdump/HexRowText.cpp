// Row texts of the hex dump; see HexRowText.h.
#include "hexdump/HexRowText.h"

THexLine BlankHexLine() {
  THexLine line;
  line.fill('\t');
  return line;
}

void FormatAddressText(std::uintptr_t address, THexAddressText& text) {
  auto value = static_cast<std::uint32_t>(address);
  // Fills the eight digits from the right, one nibble per step.
  for (int i = 7; i >= 0; --i) {
    text[i] = HexDigits[value & 0xF];
    value >>= 4;
  }
  text[8] = ':';
  text[9] = '\0';
}

void FormatHexText(const std::uint8_t* bytes, int count, THexLine& line) {
  if (count > MaxBytesPerRow) count = MaxBytesPerRow;
  for (int k = 0; k < count; ++k) {
    if (bytes == nullptr) {
      line[3 * k] = '?';
      line[3 * k + 1] = '?';
      continue;
    }
    const std::uint8_t b = bytes[k];
    // High nibble first, so 0xA7 gives "A" then "7"; the TAB at 3k + 2 is never written.
    line[3 * k] = HexDigits[b / 16];
    line[3 * k + 1] = HexDigits[b % 16];
  }
}
