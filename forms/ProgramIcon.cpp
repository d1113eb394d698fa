#include "forms/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace forms {

namespace {

// Drawn on a 32-unit grid and scaled, so both sizes share one picture.
QPixmap DrawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, size > 16);
  painter.scale(size / 32.0, size / 32.0);

  // The database drum: navy outline, teal body, a lighter top.
  painter.setPen(QPen(QColor(0, 0, 128), 1.5));
  painter.setBrush(QColor(0, 128, 128));
  painter.drawRect(QRectF(3, 6, 18, 20));
  painter.drawEllipse(QRectF(3, 21, 18, 8));
  painter.setPen(Qt::NoPen);
  painter.drawRect(QRectF(3.75, 20, 16.5, 5));
  painter.setPen(QPen(QColor(0, 0, 128), 1.5));
  painter.setBrush(QColor(0, 255, 255));
  painter.drawEllipse(QRectF(3, 2, 18, 8));

  // The query sheet: white paper with three lines of "statement".
  painter.setBrush(Qt::white);
  painter.setPen(QPen(Qt::black, 1.2));
  painter.drawRect(QRectF(15, 13, 14, 17));
  painter.setPen(QPen(QColor(128, 0, 0), 1.6));
  for (double y : {17.5, 21.5, 25.5}) painter.drawLine(QPointF(17.5, y), QPointF(26.5, y));
  return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
  static const QIcon icon = [] {
    QIcon made;
    made.addPixmap(DrawIcon(32));
    made.addPixmap(DrawIcon(16));
    return made;
  }();
  return icon;
}

}  // namespace forms
