/*
 * Paints each icon by hand with a QPainter on a transparent 16x16 pixmap and wraps the result in a
 * QIcon. Colours are plain palette values, so no image files are read.
 */
#include "forms/Pictures.h"

#include <QPainter>
#include <QPixmap>
#include <functional>

namespace forms {

namespace {

// The painter draws into the pixmap and is destroyed before return, so the icon holds the finished
// picture.
QIcon Draw16(const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  draw(painter);
  return QIcon(pixmap);
}

}  // namespace

QIcon FieldPicture() {
  return Draw16([](QPainter& p) {
    p.setPen(QColor(0, 0, 128));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 11, 13);
    // Navy header band across the top of the table.
    p.fillRect(3, 2, 10, 3, QColor(0, 0, 128));
    p.setPen(QColor(128, 128, 128));
    // Three grey lines stand for the table rows.
    for (int y : {7, 10, 13}) p.drawLine(4, y, 11, y);
  });
}

QIcon KeyPicture() {
  return Draw16([](QPainter& p) {
    p.setPen(QColor(128, 128, 0));
    p.setBrush(QColor(255, 255, 0));
    // The ring of the key.
    p.drawEllipse(1, 4, 7, 7);
    // Shaft and bit in the outline colour.
    p.fillRect(7, 7, 8, 2, QColor(128, 128, 0));
    p.fillRect(12, 9, 2, 3, QColor(128, 128, 0));
  });
}

QIcon PrinterPicture() {
  return Draw16([](QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 6);  // paper going in
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 6, 13, 6);  // body
    p.setBrush(Qt::white);
    p.drawRect(3, 10, 9, 5);  // paper coming out
    // Small green light on the printer body.
    p.fillRect(11, 8, 2, 1, QColor(0, 255, 0));
  });
}

}  // namespace forms
