/*
 * Draws the tick on a white 17 x 16 image as one antialiased green polyline of two strokes, 2.5
 * pixels wide with rounded ends.
 */
#include "structure/TickPicture.h"

#include <QPainter>
#include <QPen>

QImage TickPicture() {
  QImage picture(17, 16, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  const QPointF stroke[] = {{3.0, 8.5}, {6.5, 12.0}, {14.0, 3.5}};
  painter.drawPolyline(stroke, 3);
  return picture;
}
