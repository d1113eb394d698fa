// CreateHexView and what the view recomputes when its font or border changes.
#include <QFontInfo>

#include "HexDumpFixture.h"

namespace {

using HexViewCreation = HexDumpFixture;

// The view is created inside sheet with both columns on, and a later resize of the sheet must
// resize the view to fill it.
TEST_F(HexViewCreation, FillsItsSheetInAFixedPitchFace) {
  EXPECT_EQ(hex->parentWidget(), &sheet);
  EXPECT_TRUE(hex->ShowCharacters());
  EXPECT_TRUE(hex->ShowAddress());
  EXPECT_TRUE(QFontInfo(hex->font()).fixedPitch());
  sheet.resize(513, 287);
  EXPECT_EQ(hex->geometry(), sheet.rect());
}

// A larger font must remeasure the cell and rebuild the layout. With both columns, bytes a row are
// (cells across - 10) / 4, and rows round up, so 1600 bytes at 13 a row give 124 rows.
TEST_F(HexViewCreation, AFontChangeMeasuresAndLaysOutAgain) {
  ShowBlock(1600);
  SetTwelveRowsOfSixteen();
  const int height = ClientHeight();
  const int width = ClientWidth();
  QFont larger = hex->font();
  larger.setPixelSize(2 * QFontInfo(hex->font()).pixelSize());
  hex->setFont(larger);
  ASSERT_GT(hex->RowHeight(), height / 12);
  EXPECT_EQ(hex->RowsInView(), ClientHeight() / hex->RowHeight() + 1);
  EXPECT_LT(hex->BytesPerRow(), 16);
  EXPECT_EQ(hex->BytesPerRow(), (ClientWidth() / hex->CharWidth() - 10) / 4);
  EXPECT_EQ(hex->RowCount(), (1600 + hex->BytesPerRow() - 1) / hex->BytesPerRow());
  EXPECT_LE(ClientWidth(), width);
}

TEST_F(HexViewCreation, TheBorderTakesOnePixelEachSide) {
  sheet.resize(400, 300);
  // bsSingle takes one pixel from each side of the viewport, so 400 x 300 becomes 398 x 298, and
  // bsNone gives the pixels back.
  hex->SetBorder(THexDump::bsSingle);
  EXPECT_EQ(hex->viewport()->size(), QSize(398, 298));
  hex->SetBorder(THexDump::bsNone);
  EXPECT_EQ(hex->viewport()->size(), QSize(400, 300));
}

TEST_F(HexViewCreation, ANegativeLengthShowsNothing) {
  ShowBlock(64);
  // A negative length is stored as 0, which leaves no rows to count or draw.
  hex->SetDataLength(-100);
  EXPECT_EQ(hex->DataLength(), 0);
  EXPECT_EQ(hex->RowCount(), 0);
  EXPECT_TRUE(RowsDrawn().empty());
}

}  // namespace
