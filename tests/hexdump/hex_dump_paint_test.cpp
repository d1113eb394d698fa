// What the hex view paints, compared with where the layout puts each column: every pixel of a
// row is either background or ink of the colour of the column it lies in.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <QPalette>
#include <string>

#include "HexDumpFixture.h"

namespace {

enum class Ink { None, Address, Hex, Chars, Other };

// Ink by its dominant channel; anti-aliased edges blend with the white background.
Ink InkAt(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  const int r = c.red(), g = c.green(), b = c.blue();
  if (r > g + 40 && r > b + 40) return Ink::Address;
  if (b > r + 40 && b > g + 40) return Ink::Hex;
  if (g > r + 40 && g > b + 40) return Ink::Chars;
  if (r < 200 || g < 200 || b < 200) return Ink::Other;
  return Ink::None;
}

class HexDumpPaint : public HexDumpFixture {
 protected:
  void SetUp() override {
    HexDumpFixture::SetUp();
    hex->SetAddressColor(Qt::red);
    hex->SetHexDataColor(Qt::blue);
    hex->SetAnsiCharColor(Qt::green);
    QPalette palette = hex->palette();
    palette.setColor(QPalette::Highlight, Qt::magenta);  // the selection's mark: no column's ink
    hex->setPalette(palette);
  }

  // Letters, so that every byte leaves ink in the character column.
  void ShowLetters(int length) {
    ShowBlock(length);
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<std::uint8_t>('A' + i % 26);
  }

  QImage Grab() { return hex->viewport()->grab().toImage(); }

  // What a view row should show: which columns, how many bytes.
  struct RowLook {
    bool address;
    int pairs;
    int chars;  // 0 when the character column is off or the row is empty
  };

  // The columns from the cell width alone: A = 10 cells of address, pair k at a tab stop
  // every 3 cells from 1 + A, the characters from A + 3 cells a byte, each character as wide
  // as the font's advance (the cell less one pixel).
  struct Columns {
    int addressRight, hexLeft, charLeft, tab, advance;
  };
  Columns ColumnsFor(bool showAddress) const {
    const int cw = hex->CharWidth();
    const int a = showAddress ? 10 * cw : 0;
    return {1 + a, 1 + a, a + 3 * cw * hex->BytesPerRow(), 3 * cw, cw - 1};
  }

  static Ink ColumnAt(int x, const Columns& c, const RowLook& look) {
    if (look.address && x >= 1 && x < c.addressRight) return Ink::Address;
    for (int k = 0; k < look.pairs; ++k) {
      const int left = c.hexLeft + k * c.tab;
      if (x >= left && x < left + 2 * c.advance) return Ink::Hex;
    }
    if (x >= c.charLeft && x < c.charLeft + look.chars * c.advance) return Ink::Chars;
    return Ink::None;
  }

  void ExpectRow(const QImage& image, int viewRow, bool showAddress, const RowLook& look) {
    SCOPED_TRACE("view row " + std::to_string(viewRow));
    const Columns columns = ColumnsFor(showAddress);
    const int rh = hex->RowHeight();
    const int top = viewRow * rh;
    int inkFound[5] = {};
    int misplaced = 0;
    for (int y = top; y < top + rh && y < image.height(); ++y) {
      for (int x = 1; x < image.width(); ++x) {
        const Ink ink = InkAt(image, x, y);
        if (ink == Ink::None) continue;
        ++inkFound[static_cast<int>(ink)];
        // The two pixel rows under the text stay background.
        if (ink != ColumnAt(x, columns, look) || y >= top + rh - 2) ++misplaced;
      }
    }
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(inkFound[static_cast<int>(Ink::Address)] > 0, look.address);
    EXPECT_EQ(inkFound[static_cast<int>(Ink::Hex)] > 0, look.pairs > 0);
    EXPECT_EQ(inkFound[static_cast<int>(Ink::Chars)] > 0, look.chars > 0);
    // Each pair leaves ink inside its own cells.
    for (int k = 0; k < look.pairs; ++k) {
      const int left = columns.hexLeft + k * columns.tab;
      bool inked = false;
      for (int y = top; y < top + rh && !inked; ++y)
        for (int x = left; x < left + 2 * columns.advance; ++x)
          inked = inked || InkAt(image, x, y) == Ink::Hex;
      EXPECT_TRUE(inked) << "pair " << k;
    }
  }
};

TEST_F(HexDumpPaint, ColumnsLieWhereTheLayoutPutsThem) {
  ShowLetters(40);  // 16 + 16 + 8
  SetTwelveRowsOfSixteen();
  const QImage image = Grab();
  ExpectRow(image, 0, true, {true, 16, 16});
  ExpectRow(image, 1, true, {true, 16, 16});
  ExpectRow(image, 2, true, {true, 8, 8});
  for (int row = 3; row < hex->RowsInView(); ++row) ExpectRow(image, row, true, {false, 0, 0});
  // Pixel column 0 is background but for the selected row's mark.
  for (int y = hex->RowHeight(); y < image.height(); ++y)
    ASSERT_EQ(image.pixelColor(0, y), QColor(Qt::white)) << y;
  EXPECT_EQ(image.pixelColor(0, 1), QColor(Qt::magenta));
}

TEST_F(HexDumpPaint, SwitchingColumnsOffRepaintsWithTheOldBytesPerRow) {
  ShowLetters(40);
  SetTwelveRowsOfSixteen();
  hex->SetShowAddress(false);
  EXPECT_EQ(hex->BytesPerRow(), 16);
  QImage image = Grab();
  ExpectRow(image, 0, false, {false, 16, 16});
  ExpectRow(image, 2, false, {false, 8, 8});

  hex->SetShowCharacters(false);
  image = Grab();
  ExpectRow(image, 0, false, {false, 16, 0});
  ExpectRow(image, 2, false, {false, 8, 0});
}

TEST_F(HexDumpPaint, ControlAndHighBytesStayInTheirCells) {
  ShowBlock(256);  // every byte value once, 16 rows
  SetTwelveRowsOfSixteen();
  const QImage image = Grab();
  const Columns columns = ColumnsFor(true);
  for (int row = 0; row < hex->RowsInView(); ++row) {
    SCOPED_TRACE(row);
    for (int y = row * hex->RowHeight(); y < (row + 1) * hex->RowHeight() && y < image.height();
         ++y)
      for (int x = columns.charLeft + 16 * columns.advance; x < image.width(); ++x)
        ASSERT_EQ(InkAt(image, x, y), Ink::None) << x << "," << y;
  }
}

// 80..9F are drawn as Windows-1252 has them (euro sign, quotes, dashes, trade mark), not as
// Latin-1's control codes, which the font shows as empty boxes or nothing.
TEST_F(HexDumpPaint, HighBytesDrawTheirWindows1252Characters) {
  const std::pair<std::uint8_t, char16_t> cases[] = {
      {0x80, u'\u20AC'}, {0x85, u'\u2026'}, {0x93, u'\u201C'}, {0x96, u'\u2013'}, {0x99, u'\u2122'},
  };
  SetTwelveRowsOfSixteen();
  const Columns columns = ColumnsFor(true);
  const QFontMetrics metrics(hex->font());
  for (const auto& [byte, character] : cases) {
    SCOPED_TRACE(int(byte));
    bytes.assign(1, byte);
    hex->SetDataLength(0);
    hex->SetData(bytes.data());
    hex->SetDataLength(1);
    const QRect cell(columns.charLeft, 0, columns.advance, hex->RowHeight());
    const QImage drawn = Grab().copy(cell);
    // The same character in the same font and colour, drawn alone on a cell of its own.
    QImage expected(cell.size(), drawn.format());
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setFont(hex->font());
    painter.setPen(Qt::green);
    painter.drawText(0, metrics.ascent(), QString(QChar(character)));
    painter.end();
    EXPECT_EQ(drawn, expected);
    EXPECT_TRUE(std::any_of(expected.constBits(), expected.constBits() + expected.sizeInBytes(),
                            [](uchar b) { return b != 0xFF; }))
        << "the font draws the character";
  }
}

TEST_F(HexDumpPaint, AfterAScrollTheShortRowAndEmptyRowsMoveUp) {
  ShowLetters(40);
  SetTwelveRowsOfSixteen();
  hex->verticalScrollBar()->setValue(1);  // a one-row scroll: rows 1 and 2 move up
  const QImage image = Grab();
  ExpectRow(image, 0, true, {true, 16, 16});
  ExpectRow(image, 1, true, {true, 8, 8});
  ExpectRow(image, 2, true, {false, 0, 0});
}

TEST_F(HexDumpPaint, EachPaintFormatsOnlyTheRowsInView) {
  ShowLetters(4000);
  SetTwelveRowsOfSixteen();
  std::set<int> inView;
  for (int row = 0; row < 12; ++row) inView.insert(row);
  EXPECT_EQ(RowsDrawn(), inView);
  EXPECT_EQ(paints->Regions().size(), 1u);
}

}  // namespace
