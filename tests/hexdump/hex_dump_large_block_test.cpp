// A 64 MiB block: the view reaches both ends with keys and the thumb, and a paint formats only
// the rows in view however long the block is.
#include "HexDumpFixture.h"

namespace {

using HexDumpLargeBlock = HexDumpFixture;

TEST_F(HexDumpLargeBlock, KeysReachBothEndsAndPaintsStayInView) {
  constexpr std::int32_t kLength = 64 << 20;
  constexpr int kRows = kLength / 16;
  ShowBlock(kLength);
  SetTwelveRowsOfSixteen();
  ASSERT_EQ(hex->RowCount(), kRows);
  EXPECT_EQ(hex->verticalScrollBar()->maximum(), kRows - 1);

  const struct {
    const char* name;
    Qt::Key key;
    int selected, first;
    int rowsFormatted;  // rows drawn; at the end the last view row lies past the block, empty
  } steps[] = {
      {"End", Qt::Key_End, kRows - 1, kRows - 11, 11},
      {"Up", Qt::Key_Up, kRows - 2, kRows - 11, 11},
      {"Page Up", Qt::Key_PageUp, kRows - 14, kRows - 14, 12},
      {"Home", Qt::Key_Home, 0, 0, 12},
      {"Page Down", Qt::Key_PageDown, 12, 2, 12},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    QTest::keyClick(hex, step.key);
    EXPECT_EQ(hex->SelectedRow(), step.selected);
    EXPECT_EQ(hex->FirstVisibleRow(), step.first);
    const std::set<int> rows = RowsDrawn();
    EXPECT_EQ(paints->Regions().size(), 1u);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(step.rowsFormatted));
    EXPECT_TRUE(!rows.empty() && *rows.begin() >= 0 && *rows.rbegin() < hex->RowsInView());
  }
}

TEST_F(HexDumpLargeBlock, TheThumbReachesRowsBeyondSixteenBitPositions) {
  ShowBlock(64 << 20);
  SetTwelveRowsOfSixteen();
  for (int row : {40000, 3000000, (64 << 20) / 16 - 1, 70000}) {
    hex->verticalScrollBar()->setValue(row);
    EXPECT_EQ(hex->FirstVisibleRow(), row);
  }
}

}  // namespace
