// The page model: what one generation of a report produced, as pages of placed items in
// millimetres from the paper's top-left corner. Pure data, so tests read it without a screen
// and every renderer (preview, PDF, printer) paints the same thing.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace reporting {

// One line of text in its box; the box is as high as the line.
struct TextItem {
  QString text;
  QFont font;
  QRectF box;                                  // mm
  Qt::Alignment alignment = Qt::AlignLeft;     // horizontal placement inside the box
  QColor color = Qt::black;
  QString element;                             // name of the element that printed it
};

// An invalid colour means "none" (no outline, no fill).
struct RectItem {
  QRectF box;  // mm
  QColor outline;
  QColor fill;
  double outlineWidth = 0.26;  // mm: one pixel at 96 dpi
};

struct LineItem {
  QPointF from;  // mm
  QPointF to;    // mm
  QColor color = Qt::black;
  double width = 0.26;  // mm
};

struct ImageItem {
  QRectF box;  // mm
  QImage image;
};

using PageItem = std::variant<TextItem, RectItem, LineItem, ImageItem>;

struct Page {
  int number = 0;  // from 1 over the whole report
  std::vector<PageItem> items;

  // The texts of the page in printing order (one entry per line of text).
  QStringList Texts() const;
  // The first text printed by the named element, or a null string when it printed none.
  QString TextOf(const QString& element) const;
  // Every text the named element printed on this page, in order.
  QStringList TextsOf(const QString& element) const;
};

struct PageModel {
  QString title;
  QSizeF paperSize{210.0, 297.0};  // mm
  std::vector<Page> pages;
  bool cancelled = false;  // generation was stopped before the end
};

}  // namespace reporting
