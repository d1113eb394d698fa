// Row texts of the hex dump: the address column and the pairs with their TABs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hexdump/HexRowText.h"

namespace {

std::string AddressOf(std::uintptr_t address) {
  THexAddressText text;
  text.fill('x');
  FormatAddressText(address, text);
  EXPECT_EQ(text[AddressTextLength], '\0');
  return text.data();
}

TEST(HexRowText, AddressIsEightUpperCaseDigitsAndAColon) {
  const struct {
    std::uintptr_t address;
    const char* text;
  } cases[] = {
      {0x00C51F40u + 2 * 16, "00C51F60:"},  // row 2 of a block at 00C51F40, 16 bytes a row
      {0, "00000000:"},
      {0xABCDEFu, "00ABCDEF:"},
      {0xFFFFFFFFu, "FFFFFFFF:"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddressOf(c.address), c.text);
}

TEST(HexRowText, WideAddressesKeepTheirLowHalf) {
  if (sizeof(std::uintptr_t) < 8) GTEST_SKIP() << "32-bit addresses";
  EXPECT_EQ(AddressOf(static_cast<std::uintptr_t>(0x12345678ABCDEF01ull)), "ABCDEF01:");
}

TEST(HexRowText, PairsAreWrittenBetweenTabsThatStay) {
  THexLine line = BlankHexLine();
  const std::uint8_t bytes[] = {0x00, 0x1F, 0xA0};
  FormatHexText(bytes, 3, line);
  EXPECT_EQ(std::string(line.data(), 9), "00\t1F\tA0\t");
  EXPECT_EQ(line[9], '\t');

  // A full row and then a shorter one: the TABs never move, only the first pairs change.
  std::uint8_t full[16];
  std::memset(full, 0xFF, sizeof full);
  FormatHexText(full, 16, line);
  const std::uint8_t one[] = {0x5A};
  FormatHexText(one, 1, line);
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(line[3 * k + 2], '\t');
    EXPECT_EQ(std::string(line.data() + 3 * k, 2), k == 0 ? "5A" : "FF");
  }
}

TEST(HexRowText, UnreadableBytesReadQuestionMarks) {
  THexLine line = BlankHexLine();
  FormatHexText(nullptr, 2, line);
  EXPECT_EQ(std::string(line.data(), 6), "??\t??\t");
}

}  // namespace
