#include "PaintWatch.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>

PaintWatch::PaintWatch(QWidget* watched) { watched->installEventFilter(this); }

void PaintWatch::Restart() {
  Settle();
  regions_.clear();
}

// A repaint asked for is an update request posted to the window; handling the posted events
// paints it.
void PaintWatch::Settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) regions_.push_back(static_cast<QPaintEvent*>(event)->region());
  return QObject::eventFilter(watched, event);
}
