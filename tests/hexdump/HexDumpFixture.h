// A hex view made by CreateHexView on a shown sheet, with helpers to give it a block and a
// client area measured in rows and bytes of its own font, and to see from outside what it
// paints: the paint events its client area gets, and the rows a paint draws text in.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "PaintWatch.h"
#include "TextRowRecorder.h"
#include "hexdump/HexDump.h"

class HexDumpFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    hex = CreateHexView(&sheet);
    hex->SetBorder(THexDump::bsNone);
    paints = std::make_unique<PaintWatch>(hex->viewport());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_GT(hex->RowHeight(), 2);
    ASSERT_GT(hex->CharWidth(), 1);
  }

  // Shows length bytes counting up from 0, in the order the control's user must follow.
  void ShowBlock(std::int32_t length) {
    bytes.resize(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    hex->SetDataLength(0);
    hex->SetData(bytes.data());
    hex->SetDataLength(length);
  }

  // Sizes the sheet so that the view's client area is exactly width x height pixels, with
  // the scroll bar shown or not as the block needs.
  void SetClientSize(int width, int height) {
    for (int i = 0; i < 3; ++i) {
      const QSize extra = hex->size() - hex->viewport()->size();
      sheet.resize(QSize(width, height) + extra);
    }
    ASSERT_EQ(hex->viewport()->size(), QSize(width, height));
  }

  // A client area of 12 view rows (the 12th cut off) and 16 bytes a row with both columns.
  void SetTwelveRowsOfSixteen() {
    SetClientSize(ClientWidthFor(16), 11 * hex->RowHeight() + hex->RowHeight() / 2);
    ASSERT_EQ(hex->RowsInView(), 12);
    ASSERT_EQ(hex->BytesPerRow(), 16);
  }

  int ClientWidthFor(int bytesPerRow) const {
    return (10 + 4 * bytesPerRow) * hex->CharWidth() + hex->CharWidth() / 2;
  }

  // One paint of the whole client area, as a grab makes it: the view rows that received text
  // (row 0 at the top; a row outside the area counts too). Paints() then holds that paint.
  std::set<int> RowsDrawn() {
    paints->Restart();
    TextRowRecorder recorder(hex->viewport()->size(), hex->RowHeight());
    hex->viewport()->render(&recorder);
    return recorder.RowsWithText();
  }

  // The client area as it stands in the window's backing store, moved pixels and all, and as
  // a paint of the whole area draws it now.
  QImage OnScreen() {
    paints->Settle();
    const QRect area(hex->viewport()->mapTo(&sheet, QPoint(0, 0)), hex->viewport()->size());
    return sheet.screen()->grabWindow(sheet.winId()).toImage().copy(area).convertToFormat(
        QImage::Format_RGB32);
  }
  QImage Repainted() const {
    return hex->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  int ClientWidth() const { return hex->viewport()->width(); }
  int ClientHeight() const { return hex->viewport()->height(); }

  QWidget sheet;
  THexDump* hex = nullptr;
  std::unique_ptr<PaintWatch> paints;  // of the client area; released before the sheet
  std::vector<std::uint8_t> bytes;
};
