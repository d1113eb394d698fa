// Layout arithmetic and column positions of the hex dump, on plain integers.
#include <gtest/gtest.h>

#include "hexdump/HexLayout.h"

namespace {

// One layout case: the input given to THexLayout::Compute and the three counts it must yield. The
// name labels failures through SCOPED_TRACE.
struct LayoutCase {
  const char* name;
  THexLayoutInput input;
  int rowsInView;
  int bytesPerRow;
  int rowCount;
};

// Inputs run client width, client height, cell width, row height, address shown, characters shown,
// length. Rows in view are height / row height + 1, so 200 / 17 gives 11 + 1 = 12. Bytes a row are
// the cells left after 10 address cells, divided by 4 with characters or 3 without, kept between 1
// and 16. Rows are the length over bytes a row, rounded up: 100 / 8 gives 13.
TEST(HexLayout, CountsFromClientAreaCellAndLength) {
  const LayoutCase cases[] = {
      // 66 cells, 56 after the address column, 4 cells a byte.
      {"600px both columns", {600, 200, 9, 17, true, true, 100}, 12, 14, 8},
      {"600px no characters", {600, 200, 9, 17, true, false, 100}, 12, 16, 7},
      {"600px no address", {600, 200, 9, 17, false, true, 100}, 12, 16, 7},
      {"300px no address", {300, 200, 9, 17, false, true, 100}, 12, 8, 13},
      // 11 cells, 1 after the address column, 0 bytes: still one.
      {"100px one byte a row", {100, 200, 9, 17, true, true, 5}, 12, 1, 5},
      {"no width at all", {0, 200, 9, 17, true, true, 5}, 12, 1, 5},
      {"very wide", {5000, 200, 9, 17, true, true, 100}, 12, 16, 7},
      // 12th row cut off at the bottom; at 204 px the 13th lies wholly below.
      {"204px high", {600, 204, 9, 17, true, false, 100}, 13, 16, 7},
      {"no height", {600, 0, 9, 17, true, false, 100}, 1, 16, 7},
      {"16 bytes one full row", {600, 200, 9, 17, true, false, 16}, 12, 16, 1},
      {"17 bytes two rows", {600, 200, 9, 17, true, false, 17}, 12, 16, 2},
      {"32 bytes two full rows", {600, 200, 9, 17, true, false, 32}, 12, 16, 2},
      {"empty block", {600, 200, 9, 17, true, false, 0}, 12, 16, 0},
      {"negative length shows nothing", {600, 200, 9, 17, true, false, -20}, 12, 16, 0},
      {"64 MiB", {600, 200, 9, 17, true, false, 64 << 20}, 12, 16, 4 << 20},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<THexLayout> layout = THexLayout::Compute(c.input);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->RowsInView, c.rowsInView);
    EXPECT_EQ(layout->BytesPerRow, c.bytesPerRow);
    EXPECT_EQ(layout->RowCount, c.rowCount);
  }
}

// A zero cell width and row height mean the font is not measured yet, and Compute then returns an
// empty optional, so a caller must check has_value.
TEST(HexLayout, NothingUntilTheFontIsMeasured) {
  EXPECT_FALSE(THexLayout::Compute({600, 200, 0, 0, true, true, 100}).has_value());
}

// BytesInRow takes the row and the block length: at 16 bytes a row, 17 bytes give a full row 0 and
// a one-byte row 1, while 32 bytes fill row 1.
TEST(HexLayout, OnlyTheLastRowOfARaggedBlockIsShort) {
  const THexLayout layout = *THexLayout::Compute({600, 200, 9, 17, true, false, 17});
  EXPECT_EQ(layout.BytesInRow(0, 17), 16);
  EXPECT_EQ(layout.BytesInRow(1, 17), 1);
  const THexLayout even = *THexLayout::Compute({600, 200, 9, 17, true, false, 32});
  EXPECT_EQ(even.BytesInRow(1, 32), 16);
}

// Column edges from a 9-pixel cell. The address takes 10 cells, so A = 90. Each pair has a 3-cell
// tab of 27 pixels. The character column starts at A plus 27 per byte, so one byte a row puts it
// at 90 + 27 = 117.
TEST(HexColumns, PositionsFromCellWidth) {
  struct {
    bool showAddress;
    int bytesPerRow;
    int addressRight, hexLeft, tab, charLeft, thirdPair;
  } const cases[] = {
      // A = 90: the address and the pairs start one pixel in, the characters do not.
      {true, 14, 91, 91, 27, 90 + 27 * 14, 91 + 54},
      {false, 14, 1, 1, 27, 27 * 14, 1 + 54},
      {true, 1, 91, 91, 27, 117, 145},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.showAddress ? "with address" : "without address");
    // PairLeft(k) is HexLeft plus k tabs, so the third pair (k = 2) sits 54 pixels right of
    // HexLeft, with or without the address.
    const THexColumns columns = THexColumns::Compute(9, c.showAddress, c.bytesPerRow);
    EXPECT_EQ(columns.AddressLeft, 1);
    EXPECT_EQ(columns.AddressRight, c.addressRight);
    EXPECT_EQ(columns.HexLeft, c.hexLeft);
    EXPECT_EQ(columns.TabInterval, c.tab);
    EXPECT_EQ(columns.CharLeft, c.charLeft);
    EXPECT_EQ(columns.PairLeft(2), c.thirdPair);
  }
}

}  // namespace
