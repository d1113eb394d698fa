// THexDump: a read-only control that shows a block of bytes lying elsewhere in memory as a
// dump, one row per BytesPerRow bytes: the address of the row's first byte, the bytes as
// upper-case hexadecimal pairs, and the bytes as characters of the 8-bit code page
// Windows-1252 (AnsiCharacter.h). It never copies, owns or frees the bytes; its user gives it
// an address and a length.
//
// The arithmetic (HexLayout.h), the row texts (HexRowText.h) and the scroll and selection
// state (HexViewState.h) live apart from this widget, which only feeds them and paints.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPalette>
#include <optional>
#include <QString>
#include <array>
#include <cstdint>

#include "hexdump/HexLayout.h"
#include "hexdump/HexRowText.h"
#include "hexdump/HexViewState.h"

class QPainter;

class THexDump : public QAbstractScrollArea {
  Q_OBJECT
  Q_PROPERTY(bool ShowAddress READ ShowAddress WRITE SetShowAddress)
  Q_PROPERTY(bool ShowCharacters READ ShowCharacters WRITE SetShowCharacters)
  Q_PROPERTY(QColor AddressColor READ AddressColor WRITE SetAddressColor)
  Q_PROPERTY(QColor HexDataColor READ HexDataColor WRITE SetHexDataColor)
  Q_PROPERTY(QColor AnsiCharColor READ AnsiCharColor WRITE SetAnsiCharColor)
  Q_PROPERTY(QColor Color READ Color WRITE SetColor)

 public:
  enum TBorderStyle : std::uint8_t { bsNone = 0, bsSingle = 1 };

  explicit THexDump(QWidget* owner = nullptr);
  ~THexDump() override;

  // To show another block: SetDataLength(0), SetData(block or nullptr), SetDataLength(length).
  // While DataLength is above 0 the block must stay readable and unchanged.
  void SetData(const void* block);
  const void* Data() const { return data_; }
  bool HasData() const { return data_ != nullptr; }
  void SetDataLength(std::int32_t length);
  std::int32_t DataLength() const { return dataLength_; }

  bool ShowAddress() const { return showAddress_; }
  void SetShowAddress(bool show);
  bool ShowCharacters() const { return showCharacters_; }
  void SetShowCharacters(bool show);
  // A colour nobody set follows the palette: the column colours its text colour (black in
  // a light palette) and Color its base colour (white there), so a dark palette reads well.
  QColor AddressColor() const { return ColumnColor(0); }
  void SetAddressColor(const QColor& color);
  QColor HexDataColor() const { return ColumnColor(1); }
  void SetHexDataColor(const QColor& color);
  QColor AnsiCharColor() const { return ColumnColor(2); }
  void SetAnsiCharColor(const QColor& color);
  TBorderStyle Border() const { return border_; }
  void SetBorder(TBorderStyle border);
  QColor Color() const { return color_.value_or(palette().color(QPalette::Base)); }
  void SetColor(const QColor& color);

  int FirstVisibleRow() const { return view_.FirstVisibleRow(); }
  int SelectedRow() const { return view_.SelectedRow(); }
  int RowCount() const { return view_.RowCount(); }
  int RowsInView() const { return view_.RowsInView(); }
  int BytesPerRow() const { return layout_.BytesPerRow; }
  int RowHeight() const { return rowHeight_; }
  int CharWidth() const { return charWidth_; }

  // The rows in view as text, for assistive technology (HexDumpAccessible.cpp).
  friend QString HexViewText(const THexDump& view);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void ApplyBorder();
  void ApplyColor();
  QColor ColumnColor(int column) const {
    return columnColors_[column].value_or(palette().color(QPalette::Text));
  }
  void MeasureFont();
  void UpdateLayout();
  void UpdateScrollRange();
  void ScrollToRow(int row);
  void SetSelectedRow(int row);
  void ScrollBarAction(int action);
  void ScrollBarValueChanged(int value);
  void ScrollBarReleased();
  void ScrollNotification(THexScrollCode code, int position);
  void ApplyScroll(int delta);
  void RepaintSelectionStrips(int oldRow);
  void RepaintAll();
  void RepaintStrip(const QRect& strip);

  void PaintRow(QPainter& painter, const THexColumns& columns, int row, int top);
  void PaintAddress(QPainter& painter, const THexColumns& columns, int row, int top);
  void PaintHexPairs(QPainter& painter, const THexColumns& columns, int row, int top,
                     int byteCount);
  void PaintCharacters(QPainter& painter, const THexColumns& columns, int row, int top,
                       int byteCount);
  void PaintSelectionMark(QPainter& painter);
  void DrawLatin1(QPainter& painter, int x, int top, const char* chars, int count);
  std::uintptr_t RowAddress(int row) const;
  const std::uint8_t* RowBytes(int row) const;

  const void* data_ = nullptr;   // the shown block, owned by the control's user
  std::int32_t dataLength_ = 0;  // bytes of the block to show
  bool showAddress_ = true;
  bool showCharacters_ = true;
  // Text colours of the address, hex and character columns; unset: the palette's text.
  std::array<std::optional<QColor>, 3> columnColors_;
  std::optional<QColor> color_;  // background; unset: the palette's base colour
  TBorderStyle border_ = bsSingle;

  int rowHeight_ = 0;  // 0 until the font is first measured
  int charWidth_ = 0;
  THexLayout layout_;   // rows in view, bytes per row, row count
  THexViewState view_;  // first visible row and selected row

  THexLine hexLine_;             // pairs of the row being painted, TABs between them
  THexAddressText addressText_;  // address of the row being painted
  QString glyphs_;               // the few characters of one text output, reused
  int ascent_ = 0;               // baseline below the top of a row
  bool updatingRange_ = false;   // the bar's own clamping is not a user's scroll
};

// Creates the hex view of a tab sheet: owned and parented by the sheet, filling it, in a
// fixed-pitch face standing in for "FixedSys", with the character column shown.
THexDump* CreateHexView(QWidget* sheet);
