// The paint events a widget receives and the region each repaints: what Qt really redraws
// after a move, seen from outside the widget through an event filter.
#pragma once

#include <QObject>
#include <QRegion>
#include <vector>

class QWidget;

class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* watched);

  // Lets every repaint asked for so far happen, then forgets all paints.
  void Restart();
  // Lets the repaints asked for since Restart happen, so that Regions holds them.
  void Settle();
  const std::vector<QRegion>& Regions() const { return regions_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QRegion> regions_;  // one per paint event, oldest first
};
