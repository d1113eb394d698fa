// The view under a dark palette: colours nobody set follow the palette (text and base), so
// the rows read light on dark; colours set through the properties stay as set. And what
// assistive technology reads from the view: the text of the rows in view.
#include <QAccessible>
#include <QImage>
#include <QPalette>

#include "HexDumpFixture.h"
#include "hexdump/HexDumpAccessible.h"

namespace {

// A tinted base: no grey of anti-aliased text can be mistaken for it.
const QColor kDarkBase(20, 40, 90);
const QColor kLightText(230, 230, 230);

class HexDumpPalette : public HexDumpFixture {
 protected:
  void SetUp() override {
    HexDumpFixture::SetUp();
    QPalette dark = sheet.palette();
    dark.setColor(QPalette::Base, kDarkBase);
    dark.setColor(QPalette::Text, kLightText);
    dark.setColor(QPalette::Window, QColor(50, 50, 50));
    dark.setColor(QPalette::WindowText, kLightText);
    sheet.setPalette(dark);
  }

  void ShowRows(int length) {
    ShowBlock(length);
    SetTwelveRowsOfSixteen();
  }

  // How many pixels of the row band are exactly the colour.
  int PixelsOf(const QImage& image, int row, const QColor& colour) const {
    int count = 0;
    for (int y = row * hex->RowHeight(); y < (row + 1) * hex->RowHeight(); ++y)
      for (int x = 1; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
    return count;
  }
};

TEST_F(HexDumpPalette, UnsetColoursFollowThePaletteAndSetOnesStay) {
  ShowRows(40);
  EXPECT_EQ(hex->Color(), kDarkBase);
  EXPECT_EQ(hex->AddressColor(), kLightText);
  EXPECT_EQ(hex->HexDataColor(), kLightText);
  EXPECT_EQ(hex->AnsiCharColor(), kLightText);
  QImage image = hex->viewport()->grab().toImage();
  // No white box anywhere: ground is the palette's base, ink its text colour.
  for (int row = 0; row < 4; ++row) EXPECT_EQ(PixelsOf(image, row, Qt::white), 0) << row;
  EXPECT_GT(PixelsOf(image, 0, kLightText), 0);
  EXPECT_GT(PixelsOf(image, 0, kDarkBase), PixelsOf(image, 0, kLightText));

  hex->SetColor(Qt::white);
  hex->SetHexDataColor(Qt::black);
  EXPECT_EQ(hex->Color(), QColor(Qt::white));
  EXPECT_EQ(hex->HexDataColor(), QColor(Qt::black));
  EXPECT_EQ(hex->AddressColor(), kLightText);
  image = hex->viewport()->grab().toImage();
  EXPECT_EQ(PixelsOf(image, 0, kDarkBase), 0);
  EXPECT_GT(PixelsOf(image, 0, Qt::black), 0);
}

TEST_F(HexDumpPalette, AssistiveTechnologyReadsTheRowsInView) {
  ShowRows(20);
  bytes[16] = 'A';
  bytes[17] = 'z';
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(hex);
  ASSERT_NE(view, nullptr);
  const QStringList rows = view->text(QAccessible::Description).split(u'\n');
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(rows[0].contains("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  ................"))
      << rows[0].toStdString();
  EXPECT_TRUE(rows[1].endsWith("41 7A 12 13  Az..")) << rows[1].toStdString();
  EXPECT_EQ(view->text(QAccessible::Value), "20 bytes");
  EXPECT_EQ(HexViewText(*hex), view->text(QAccessible::Description));

  hex->SetDataLength(0);
  EXPECT_EQ(view->text(QAccessible::Description), QString());
}

}  // namespace
